#pragma once

// The servo's settings by name: one table of every value the editors own, with the families that
// store it, its unit, its decimals and its range in each family, built from the family table
// (link::FamilyTable, FamilyEditors) and the view settings (ViewSettingsFor). Every front end
// without the window's widgets (the command line, and any later one) reads and changes the editor
// values through it (SettingValues.h), so a setting reaches the block exactly as the window's
// editors would store it.
//
// Values: whole numbers; percent and seconds as the text of the count the block stores
// (params::CountText: the window's editors' text, with their decimals); choices as one of a list
// of words; switches on or off.

#include "link/ServoFamily.h"
#include "params/Conversions.h"
#include "params/CountText.h"
#include "params/EditorValues.h"

#include <optional>
#include <span>
#include <string_view>

namespace servo::params {

enum class SettingKind {
    Whole,   // a whole number
    Percent, // percent of full power, stored in PWM counts (100/255 %)
    Seconds, // seconds, stored in time counts of the family's unit
    Choice,  // one word of a list
    Switch,  // on or off
};

// One setting in one family.
struct SettingRange {
    double min = 0; // Whole, Percent, Seconds: the editor's range
    double max = 0;
    TimeUnit unit = TimeUnit::FamilyA; // Seconds
    int choices = 0;                   // Choice: the first `choices` words
};

class Setting {
public:
    std::string_view name;
    SettingKind kind;
    std::string_view meaning;                // a few words for tables and help
    std::span<const std::string_view> words; // Choice: every word, in the editor's item order

    // The range in a family; nothing when the family does not store this setting.
    std::optional<SettingRange> RangeIn(ServoFamily family) const { return range(family); }
    bool In(ServoFamily family) const { return RangeIn(family).has_value(); }

    // The unit shown after values ("%", "s") or nothing.
    std::string_view Unit() const;
    // Percent and Seconds: what one count stands for in this range.
    CountUnit CountUnitIn(const SettingRange& range) const;
    // The decimals of its values in this range: those of the count's text (CountText); 0 else.
    int Decimals(const SettingRange& range) const;

    // Internal: filled in by the table.
    std::optional<SettingRange> (*range)(ServoFamily) = nullptr;
    int (*get)(const EditorState&, ServoFamily) = nullptr; // count, whole number, item or 0/1
    // Puts the value in as it is (a show, a file).
    void (*set)(EditorState&, ServoFamily, int count, double value) = nullptr;
    // A user's change with its consequences; null: the same as `set`.
    void (*change)(EditorState&, ServoFamily, int count, double value) = nullptr;
    bool (*stored)(const EditorState&, ServoFamily) = nullptr; // null: always while In(family)
};

// Every setting, in the fixed order of every listing.
std::span<const Setting> AllSettings();
const Setting* FindSetting(std::string_view name);

// The percent of full power that a PWM count stands for (100/255 % each), unrounded.
double PercentOfCount(int count);

} // namespace servo::params
