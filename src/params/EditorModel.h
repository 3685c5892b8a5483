#pragma once

// The parameter editors without a window, for every front end that has no widgets of its own
// (the command line, and any later one): the values the window's editors would hold after a
// show operation, the apply operations over them, and the settings by name to read and change
// them. It stands where the window stands as the session's link::ParameterDisplay.
//
// Model: params/FamilyEditors.h (each family's show and apply, one table keyed by family, with
// the one documented difference from the window: a FamilyA block with protection off still
// gives its levels), params/SettingTable.h (every setting, its unit, decimals and range per
// family), params/SettingValues.h (reading, snapping, storing, and changing as a user would:
// a signal mode chosen rescales the travel where the window's boxes do) and
// params/SignalMode.h (the travel rescaling).

#include "link/LinkView.h"
#include "params/EditBaseline.h"
#include "params/FamilyEditors.h"
#include "params/SettingValues.h"

#include <cstdint>
#include <vector>

namespace servo::params {

class EditorModel : public link::ParameterDisplay {
public:
    void SelectPage(link::ParamPage) override {}
    void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) override { Show(family, block); }
    void ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) override { Apply(family, block); }

    // The same, saying what happened. A shown block is kept (ShownBlock) and counted.
    BlockOutcome Show(ServoFamily family, std::span<const std::uint8_t> block);
    BlockOutcome Apply(ServoFamily family, std::span<std::uint8_t> block) const;

    // What the editors hold; a front end changes them as a user would (ChangeSetting).
    EditorState& Values() { return values_; }
    const EditorState& Values() const { return values_; }

    // Unwritten edits (EditBaseline): the settings changed since the last block shown or the
    // last Write (EditsWritten, after a Write that was done).
    std::vector<const Setting*> ChangedSettings() const { return baseline_.Changed(values_); }
    bool HasUnwrittenEdits() const { return baseline_.AnyChanged(values_); }
    void EditsWritten(ServoFamily family) { baseline_.Take(family, values_); }

    // The last block shown, and how many blocks have been shown so far.
    ServoFamily ShownFamily() const { return shownFamily_; }
    const std::vector<std::uint8_t>& ShownBlock() const { return shownBlock_; }
    int ShowCount() const { return showCount_; }

private:
    EditorState values_;
    ServoFamily shownFamily_ = ServoFamily::FamilyNone;
    std::vector<std::uint8_t> shownBlock_;
    int showCount_ = 0;
    EditBaseline baseline_;
};

} // namespace servo::params
