#pragma once

// The servo's settings as the command line writes and reads them: the settings table of the
// editor model (params/SettingTable.h, params/SettingValues.h) with its values as text. The
// command line reads, prints, parses and changes settings through it; values always pass through
// the editor values of the parameter layer, so a setting reaches the block exactly as the
// window's editors would store it.
//
// Values as text: whole numbers; percent and seconds with three decimals, each the exact value
// of the count the block stores (within the editor's range); choices as words; switches as
// true or false.

#include "link/ServoFamily.h"
#include "params/EditorValues.h"
#include "params/SettingTable.h"
#include "params/SettingValues.h"

#include <optional>
#include <string>
#include <string_view>

namespace servo::cli {

using params::AllSettings;
using params::ChangeSetting;
using params::EditorState;
using params::FindSetting;
using params::IsStored;
using params::NamedSetting;
using params::PercentOfCount;
using params::ReadSettings;
using params::Setting;
using params::SettingKind;
using params::SettingRange;
using params::SettingValue;
using params::StoreSetting;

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
