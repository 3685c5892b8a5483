#pragma once

// The servo's settings by name: one table of every value the window's editors own, with the
// families that store it, its unit, its decimals and its range in each family. The command line
// reads, prints, parses and changes settings through it; values always pass through the editor
// values of the parameter layer (params::EditorValues, params::FamilyCValues), so a setting
// reaches the block exactly as the window's editors would store it.
//
// Values as text: whole numbers; percent and seconds with three decimals, each the exact value
// of the count the block stores (within the editor's range); choices as words; switches as
// true or false.

#include "link/ServoFamily.h"
#include "params/Conversions.h"
#include "params/EditorValues.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace servo::cli {

// What the editors of the main page, the power dialog and the FamilyC page hold.
struct EditorState {
    params::EditorValues main;
    params::FamilyCValues familyC;
};

enum class SettingKind {
    Whole,   // a whole number
    Percent, // percent of full power, stored in PWM counts (100/255 %)
    Seconds, // seconds, stored in time counts of the family's unit
    Choice,  // one word of a list
    Switch,  // true or false
};

// One setting in one family.
struct SettingRange {
    double min = 0; // Whole, Percent, Seconds: the editor's range
    double max = 0;
    params::TimeUnit unit = params::TimeUnit::FamilyA; // Seconds
    int choices = 0;                                   // Choice: the first `choices` words
};

class Setting {
public:
    std::string_view name;
    SettingKind kind;
    std::string_view meaning;                // a few words for tables and help
    std::span<const std::string_view> words; // Choice: every word, in the editor's item order

    // The range in a family; nothing when the family does not store this setting.
    std::optional<SettingRange> RangeIn(ServoFamily family) const;
    bool In(ServoFamily family) const { return RangeIn(family).has_value(); }

    // The unit shown after values ("%", "s") or nothing.
    std::string_view Unit() const;
    int Decimals() const { return kind == SettingKind::Percent || kind == SettingKind::Seconds ? 3 : 0; }

    // Internal: filled in by the table.
    std::optional<SettingRange> (*range)(ServoFamily) = nullptr;
    int (*get)(const EditorState&, ServoFamily) = nullptr; // count, whole number, item or 0/1
    void (*set)(EditorState&, ServoFamily, int count, double value) = nullptr;
    bool (*stored)(const EditorState&, ServoFamily) = nullptr; // null: always while In(family)
};

// Every setting, in the fixed order of the JSON and of every listing.
std::span<const Setting> AllSettings();
const Setting* FindSetting(std::string_view name);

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
// overload levels only while protection is on). Empty for FamilyE and FamilyNone.
std::vector<NamedSetting> ReadSettings(const EditorState& editors, ServoFamily family);

// Whether this setting is stored by a Write in this state (FamilyA's levels need protection on).
bool IsStored(const Setting& setting, const EditorState& editors, ServoFamily family);

// Puts a value into the editors, as the user setting that editor would.
void StoreSetting(const Setting& setting, const SettingValue& value, EditorState& editors,
                  ServoFamily family);

// The value as text: "160", "58.824", "futaba-sr", "true".
std::string FormatValue(const Setting& setting, const SettingValue& value, ServoFamily family);
// The value as a JSON literal (choices quoted).
std::string JsonValue(const Setting& setting, const SettingValue& value, ServoFamily family);

// A value typed on the command line (set NAME=VALUE) after the snapping rule: numbers limited
// to the family's range and then replaced by the value of the count the block stores for them.
struct ParsedValue {
    std::optional<SettingValue> value;
    std::string error;       // why not
    bool usageError = false; // not a value of this setting in any family (as opposed to not in this one)
};
ParsedValue ParseTypedValue(const Setting& setting, std::string_view text, ServoFamily family);

// Whether the text can be a value of this setting in some family (checked before connecting).
bool IsPossibleValue(const Setting& setting, std::string_view text);

// A value from a settings file: numbers must lie in the family's range (whole numbers whole),
// words must be the family's own; then the same snapping as for typed values.
struct StrictInput {
    enum class Type { Number, Word, Boolean } type = Type::Number;
    double number = 0;
    std::string word;
    bool boolean = false;

    static StrictInput Number(double value) { return {Type::Number, value, {}, false}; }
    static StrictInput Word(std::string text) { return {Type::Word, 0, std::move(text), false}; }
    static StrictInput Boolean(bool value) { return {Type::Boolean, 0, {}, value}; }
};
ParsedValue ParseStrictValue(const Setting& setting, const StrictInput& input, ServoFamily family);

// The range as text: "1 to 255", "1.000 to 100.000", "release, keep-position", "true, false".
std::string RangeText(const Setting& setting, const SettingRange& range);

// The percent of full power that a PWM count stands for (100/255 % each), unrounded.
double PercentOfCount(int count);

// The text in lower case (ASCII letters), for words compared without case.
std::string LowerCase(std::string_view text);

// The family as a letter ("A".."E"), and back.
std::string_view FamilyLetter(ServoFamily family);
std::optional<ServoFamily> FamilyFromLetter(std::string_view letter);

// A Markdown table of every setting: name, families, unit, decimals, range per family.
std::string SettingsTableMarkdown();
// The same as plain text for --help.
std::string SettingsTableText();

} // namespace servo::cli
