#include "cli/NumberText.h"
#include "cli/Settings.h"
#include "params/LevelEntry.h"

#include <algorithm>
#include <cmath>

namespace servo::cli {

namespace {

// Values of a number setting that differ by less than this are one value: far below a count of
// any unit, far above the noise of three printed decimals.
constexpr double Tolerance = 0.0005;

double ExactValue(const Setting& s, const SettingRange& r, int count) {
    switch (s.kind) {
    case SettingKind::Percent:
        return std::clamp(PercentOfCount(count), r.min, r.max);
    case SettingKind::Seconds:
        return std::clamp(params::SecondsFromTimeCount(count, r.unit), r.min, r.max);
    default:
        return count;
    }
}

// The snapping rule of the parameter layer (params::SettleLevelValue), for every number setting:
// the value is limited to the range, then replaced by the value of the count the block stores
// for it. Whole numbers are rounded as the editors' bars round them, then limited.
SettingValue Snap(const Setting& s, const SettingRange& r, double typed) {
    if (s.kind == SettingKind::Whole) {
        const int whole = std::clamp(params::RoundHalfEven(std::clamp(typed, r.min, r.max)),
                                     static_cast<int>(r.min), static_cast<int>(r.max));
        return {whole, static_cast<double>(whole)};
    }
    const params::LevelScale scale{s.kind == SettingKind::Percent ? params::LevelScale::Quantity::PowerPercent
                                                                  : params::LevelScale::Quantity::TimeSeconds,
                                   r.unit, r.min, r.max};
    const int count = params::SettleLevelValue(scale, typed).count;
    return {count, ExactValue(s, r, count)};
}

ParsedValue Failed(std::string error, bool usage) {
    return {std::nullopt, std::move(error), usage};
}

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

std::vector<NamedSetting> ReadSettings(const EditorState& editors, ServoFamily family) {
    std::vector<NamedSetting> out;
    for (const Setting& s : AllSettings()) {
        if (!IsStored(s, editors, family))
            continue;
        const SettingRange r = *s.RangeIn(family);
        int count = s.get(editors, family);
        if (s.kind == SettingKind::Choice)
            count = std::clamp(count, 0, r.choices - 1);
        else if (s.kind == SettingKind::Whole)
            count = std::clamp(count, static_cast<int>(r.min), static_cast<int>(r.max));
        out.push_back({&s, {count, ExactValue(s, r, count)}});
    }
    return out;
}

void StoreSetting(const Setting& setting, const SettingValue& value, EditorState& editors,
                  ServoFamily family) {
    setting.set(editors, family, value.count, value.value);
}

std::string FormatValue(const Setting& setting, const SettingValue& value, ServoFamily family) {
    switch (setting.kind) {
    case SettingKind::Percent:
    case SettingKind::Seconds:
        return FormatNumber(value.value, 3);
    case SettingKind::Choice:
        return std::string(setting.words[static_cast<std::size_t>(value.count)]);
    case SettingKind::Switch:
        return value.count ? "true" : "false";
    case SettingKind::Whole:
        break;
    }
    (void)family;
    return std::to_string(value.count);
}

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
    return {Snap(setting, *range, *number), {}, false};
}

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
    const bool inRange = setting.kind == SettingKind::Whole
                             ? v >= range->min && v <= range->max
                             : v >= range->min - Tolerance && v <= range->max + Tolerance;
    if (!inRange)
        return Failed(name + ": " + FormatNumber(v, -1) + " is out of range (" + RangeText(setting, *range) +
                          ")",
                      false);
    if (setting.kind == SettingKind::Whole && v != std::floor(v))
        return Failed(name + ": " + FormatNumber(v, -1) + " is not a whole number", false);
    return {Snap(setting, *range, v), {}, false};
}

} // namespace servo::cli
