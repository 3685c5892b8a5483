#pragma once

// Settings' values in the editor values: reading them, putting them in, and the snapping rule
// that turns a number into a value the block stores.
//
// Putting a value in comes in two kinds. StoreSetting puts it in as it is, as a show or a
// settings file does. ChangeSetting is a user's change with the consequences the window's
// editors give it: choosing a signal mode rescales the travel where the family's travel follows
// the mode (SignalMode.h; FamilyA), as the window's signal-mode boxes do. Changes made one after
// another act in that order: a travel changed before the mode is rescaled with it, a travel
// changed after it is kept as given.

#include "params/SettingTable.h"

#include <vector>

namespace servo::params {

// One setting's value: the stored count (Percent, Seconds), the number (Whole), the item
// (Choice) or 0/1 (Switch), with the value it stands for.
struct SettingValue {
    int count = 0;
    double value = 0;
    bool operator==(const SettingValue& other) const { return count == other.count; }
};

struct NamedSetting {
    const Setting* setting;
    SettingValue value;
};

// The settings the editors hold that a Write of this family stores, in table order (FamilyA's
// overload levels only while protection is on). Empty for a family without editors.
std::vector<NamedSetting> ReadSettings(const EditorState& editors, ServoFamily family);

// Whether this setting is stored by a Write in this state (FamilyA's levels need protection on).
bool IsStored(const Setting& setting, const EditorState& editors, ServoFamily family);

// Puts a value into the editors as it is (a show, a settings file).
void StoreSetting(const Setting& setting, const SettingValue& value, EditorState& editors,
                  ServoFamily family);
// Puts a value into the editors as the user changing that editor would.
void ChangeSetting(const Setting& setting, const SettingValue& value, EditorState& editors,
                   ServoFamily family);

// The snapping rule for a number setting (Whole, Percent, Seconds): a number that is the text of a
// count in the range is that count; any other is limited to the range, then replaced by the value
// of the count the block stores for it (params::SettleLevelValue; whole numbers are rounded as the
// editors' bars round them, halves to the even neighbour).
SettingValue SnapNumber(const Setting& setting, const SettingRange& range, double number);

// Whether a number may stand in a settings file as this setting's value: within the range or the
// text of a count within it (a printed value may lie that close outside) and, for Whole, whole.
enum class NumberFit { Fits, OutOfRange, NotWhole };
NumberFit FitOfNumber(const Setting& setting, const SettingRange& range, double number);

} // namespace servo::params
