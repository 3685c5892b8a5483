/*
 * Keeps the family and editor values taken at the last show or write, and compares later values
 * against them setting by setting.
 */
#include "params/EditBaseline.h"

namespace servo::params {

void EditBaseline::Take(ServoFamily family, const EditorState& values) {
    family_ = family;
    values_ = values;
}

std::vector<const Setting*> EditBaseline::Changed(const EditorState& now) const {
    std::vector<const Setting*> changed;
    // Before any Take, or after Forget, nothing counts as changed.
    if (family_ == ServoFamily::FamilyNone)
        return changed;
    for (const Setting& s : AllSettings())
        if (s.In(family_) && s.get(now, family_) != s.get(values_, family_))
            changed.push_back(&s);
    return changed;
}

} // namespace servo::params
