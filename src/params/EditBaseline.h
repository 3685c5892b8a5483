#pragma once

// Unwritten edits: which editors hold values other than those last shown (a Read, an Open) or
// written. One rule for every front end: a setting is changed when the value its editor holds
// (the setting table's count, number, item or switch) differs from the one it held then. The
// window marks those editors and the Write button; a front end asks before a command (Read,
// Open, Default, Exit) discards them. The way back to what the servo holds is Read: it shows the
// servo's values, which become the new baseline.

#include "link/ServoFamily.h"
#include "params/EditorValues.h"
#include "params/SettingTable.h"

#include <vector>

namespace servo::params {

class EditBaseline {
public:
    // The values the editors hold now are the servo's (shown after a Read or an Open, or written).
    void Take(ServoFamily family, const EditorState& values);
    // No baseline: nothing counts as changed (before the first show).
    void Forget() { family_ = ServoFamily::FamilyNone; }

    ServoFamily Family() const { return family_; }

    // The settings of the baseline's family whose value differs from the baseline's, in table
    // order; none without a baseline.
    std::vector<const Setting*> Changed(const EditorState& now) const;
    bool AnyChanged(const EditorState& now) const { return !Changed(now).empty(); }

private:
    ServoFamily family_ = ServoFamily::FamilyNone;
    EditorState values_;
};

} // namespace servo::params
