/*
 * Turns setting values into text and back, always through the setting's range for one family.
 * Typed values are forgiving and snap numbers to the count the block stores; values from a file
 * are strict and refuse anything out of range or of the wrong kind. Each failure says whether the
 * text could be a value of this setting in no family (usageError) or only not in this one.
 */
#include "cli/NumberText.h"
#include "cli/Settings.h"

#include <algorithm>

namespace servo::cli {

namespace {

ParsedValue Failed(std::string error, bool usage) {
    return {std::nullopt, std::move(error), usage};
}

// A word's index in the setting's word list is its count. Only the first r.choices words belong to
// this family, so a known word further down the list is refused without a usage error; a word not
// in the list at all is a usage error.
ParsedValue ParseChoice(const Setting& s, std::string_view text, ServoFamily family, const SettingRange& r) {
    const std::string word = LowerCase(text);
    for (std::size_t i = 0; i < s.words.size(); ++i) {
        if (s.words[i] != word)
            continue;
        if (static_cast<int>(i) >= r.choices)
            return Failed(std::string(s.name) + ": " + word + " is not a choice of Family" +
                              std::string(FamilyLetter(family)) + " (" + RangeText(s, r) + ")",
                          false);
        return {SettingValue{static_cast<int>(i), static_cast<double>(i)}, {}, false};
    }
    return Failed(std::string(s.name) + ": \"" + std::string(text) + "\" is not one of " + RangeText(s, r),
                  true);
}

} // namespace

// Percent and seconds are printed from the stored count in the family's unit, so the text is that
// count's exact value; without a family range they fall back to the shortest form of the raw
// value.
std::string FormatValue(const Setting& setting, const SettingValue& value, ServoFamily family) {
    switch (setting.kind) {
    case SettingKind::Percent:
    case SettingKind::Seconds:
        if (const auto range = setting.RangeIn(family))
            return params::CountText(setting.CountUnitIn(*range), value.count);
        return FormatNumber(value.value, -1);
    case SettingKind::Choice:
        // The count indexes the word list directly, so it must be a valid choice.
        return std::string(setting.words[static_cast<std::size_t>(value.count)]);
    case SettingKind::Switch:
        return value.count ? "true" : "false";
    case SettingKind::Whole:
        break;
    }
    return std::to_string(value.count);
}

// Only choice words need quotes; numbers and true or false are already JSON literals.
std::string JsonValue(const Setting& setting, const SettingValue& value, ServoFamily family) {
    const std::string text = FormatValue(setting, value, family);
    return setting.kind == SettingKind::Choice ? "\"" + text + "\"" : text;
}

bool IsPossibleValue(const Setting& setting, std::string_view text) {
    switch (setting.kind) {
    case SettingKind::Choice:
        return std::find(setting.words.begin(), setting.words.end(), LowerCase(text)) != setting.words.end();
    case SettingKind::Switch:
        return ParseSwitchWord(text).has_value();
    default:
        return ParseNumber(text).has_value();
    }
}

// Numbers outside the range are not refused here: SnapNumber limits them to the range and stores
// the nearest count.
ParsedValue ParseTypedValue(const Setting& setting, std::string_view text, ServoFamily family) {
    const auto range = setting.RangeIn(family);
    if (!range)
        return Failed(std::string(setting.name) + " is not a setting of Family" +
                          std::string(FamilyLetter(family)),
                      false);
    switch (setting.kind) {
    case SettingKind::Choice:
        return ParseChoice(setting, text, family, *range);
    case SettingKind::Switch:
        if (const auto on = ParseSwitchWord(text))
            return {SettingValue{*on ? 1 : 0, *on ? 1.0 : 0.0}, {}, false};
        return Failed(std::string(setting.name) + ": \"" + std::string(text) + "\" is not true or false",
                      true);
    default:
        break;
    }
    const auto number = ParseNumber(text);
    if (!number)
        return Failed(std::string(setting.name) + ": \"" + std::string(text) + "\" is not a number", true);
    return {params::SnapNumber(setting, *range, *number), {}, false};
}

// The type of the file value must match the setting's kind: a quoted "true" is not a switch and a
// string is not a number.
ParsedValue ParseStrictValue(const Setting& setting, const StrictInput& input, ServoFamily family) {
    const auto range = setting.RangeIn(family);
    if (!range)
        return Failed(std::string(setting.name) + " is not a setting of Family" +
                          std::string(FamilyLetter(family)),
                      false);
    const std::string name(setting.name);
    switch (setting.kind) {
    case SettingKind::Choice:
        if (input.type != StrictInput::Type::Word)
            return Failed(name + ": expected one of " + RangeText(setting, *range), false);
        return ParseChoice(setting, input.word, family, *range);
    case SettingKind::Switch:
        if (input.type != StrictInput::Type::Boolean)
            return Failed(name + ": expected true or false", false);
        return {SettingValue{input.boolean ? 1 : 0, input.boolean ? 1.0 : 0.0}, {}, false};
    default:
        break;
    }
    if (input.type != StrictInput::Type::Number)
        return Failed(name + ": expected a number", false);
    const double v = input.number;
    // Unlike the typed path, a number outside the range or with a fraction where a whole number is
    // needed is refused rather than snapped.
    switch (params::FitOfNumber(setting, *range, v)) {
    case params::NumberFit::OutOfRange:
        return Failed(name + ": " + FormatNumber(v, -1) + " is out of range (" + RangeText(setting, *range) +
                          ")",
                      false);
    case params::NumberFit::NotWhole:
        return Failed(name + ": " + FormatNumber(v, -1) + " is not a whole number", false);
    case params::NumberFit::Fits:
        break;
    }
    return {params::SnapNumber(setting, *range, v), {}, false};
}

} // namespace servo::cli
