#pragma once

// The parameter editors without a window: the values the window's editors would hold after a
// show operation, and the apply operations over them. A block shown here and applied again
// gives the bytes the window's editors give: each value is limited to the family's editor
// ranges as the window's controls limit it.
//
// One difference from the window, in what is shown only: a FamilyA block with protection off
// leaves the window's level editors as they were; here they take the levels the block holds, so
// that switching protection on from the command line stores the servo's own levels.

#include "cli/Settings.h"
#include "link/LinkView.h"

#include <cstdint>
#include <vector>

namespace servo::cli {

class HeadlessEditors : public link::ParameterDisplay {
public:
    void SelectPage(link::ParamPage) override {}
    void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) override;
    void ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) override;

    // What the editors hold; the command line changes them as a user would.
    EditorState& Values() { return values_; }
    const EditorState& Values() const { return values_; }

    // The last block shown, and how many blocks have been shown so far.
    ServoFamily ShownFamily() const { return shownFamily_; }
    const std::vector<std::uint8_t>& ShownBlock() const { return shownBlock_; }
    int ShowCount() const { return showCount_; }

private:
    EditorState values_;
    ServoFamily shownFamily_ = ServoFamily::FamilyNone;
    std::vector<std::uint8_t> shownBlock_;
    int showCount_ = 0;
};

} // namespace servo::cli
