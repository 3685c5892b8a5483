/*
 * Turns setting-table entries into values and back. SnapNumber and FitOfNumber judge a number
 * against one family's range. ReadSettings walks AllSettings and pulls each stored setting's count
 * out of the editors through its get hook. StoreSetting and ChangeSetting push a value back
 * through set or change. A number value travels as the stored count plus the exact value that
 * count stands for, clamped into the range, and two values compare equal by count alone.
 */
#include "params/SettingValues.h"

#include "params/LevelEntry.h"

#include <algorithm>
#include <cmath>

namespace servo::params {

namespace {

// Values of a number setting that differ by less than this are one value: far below a count of
// any unit, far above the noise of three printed decimals.
constexpr double Tolerance = 0.0005;

// Whether the number is the text of a count the range holds (the text of the lowest PWM count,
// 9.804 %, is "9.8"; of the 1 % power level's count, 0.784 %, "0.8").
bool TextOfCountInRange(const Setting& s, const SettingRange& r, double v) {
    // The number is first read back as the count it is the text of; CountShownAs gives nothing
    // when it is no count's text. The range ends are turned into counts with StoredCount and
    // compared as counts, so a printed value just outside min or max still passes when its count
    // lies inside.
    const CountUnit unit = s.CountUnitIn(r);
    const std::optional<int> count = CountShownAs(unit, v);
    return count && *count >= StoredCount(unit, r.min) && *count <= StoredCount(unit, r.max);
}

// Percent and Seconds counts are turned back into their unrounded value and clamped to the range,
// so a count whose exact value lies a hair beyond an end reports that end. Whole, Choice and
// Switch counts are their own value.
double ExactValue(const Setting& s, const SettingRange& r, int count) {
    switch (s.kind) {
    case SettingKind::Percent:
        return std::clamp(PercentOfCount(count), r.min, r.max);
    case SettingKind::Seconds:
        return std::clamp(SecondsFromTimeCount(count, r.unit), r.min, r.max);
    default:
        return count;
    }
}

} // namespace

SettingValue SnapNumber(const Setting& s, const SettingRange& r, double number) {
    if (s.kind == SettingKind::Whole) {
        // The number is clamped before rounding so RoundHalfEven only sees a value near the range.
        // It is clamped again against the ends cast to int. With range 1..255, 2.5 gives 2 and 3.5
        // gives 4.
        const int whole = std::clamp(RoundHalfEven(std::clamp(number, r.min, r.max)), static_cast<int>(r.min),
                                     static_cast<int>(r.max));
        return {whole, static_cast<double>(whole)};
    }
    // Percent and Seconds snap through the level entry rule: SettleLevelValue picks the stored
    // count for the number within the range, and the value returned is that count's exact value,
    // not the number given.
    const LevelScale scale{s.CountUnitIn(r).quantity, r.unit, r.min, r.max};
    const int count = SettleLevelValue(scale, number).count;
    return {count, ExactValue(s, r, count)};
}

NumberFit FitOfNumber(const Setting& s, const SettingRange& r, double v) {
    // Whole numbers must lie in the range exactly. Other kinds accept the range widened by
    // Tolerance, or any number whose count lies in the range. For example, 9.8 falls below a PWM
    // range starting at 9.804 minus the tolerance, yet passes as the lowest count's text.
    const bool inRange = s.kind == SettingKind::Whole ? v >= r.min && v <= r.max
                                                      : (v >= r.min - Tolerance && v <= r.max + Tolerance) ||
                                                            TextOfCountInRange(s, r, v);
    if (!inRange)
        return NumberFit::OutOfRange;
    // This check comes after the range check, so an out-of-range fraction reports OutOfRange
    // rather than NotWhole.
    if (s.kind == SettingKind::Whole && v != std::floor(v))
        return NumberFit::NotWhole;
    return NumberFit::Fits;
}

std::vector<NamedSetting> ReadSettings(const EditorState& editors, ServoFamily family) {
    std::vector<NamedSetting> out;
    for (const Setting& s : AllSettings()) {
        // Settings the family lacks, or that its stored hook leaves out of a Write, are skipped,
        // so RangeIn below always has a value to dereference.
        if (!IsStored(s, editors, family))
            continue;
        const SettingRange r = *s.RangeIn(family);
        int count = s.get(editors, family);
        // Choice items are clamped to the family's first `choices` words and Whole numbers to the
        // range, so a stray editor index or number still reads as a valid value. Percent and
        // Seconds counts are kept, and only their value is clamped.
        if (s.kind == SettingKind::Choice)
            count = std::clamp(count, 0, r.choices - 1);
        else if (s.kind == SettingKind::Whole)
            count = std::clamp(count, static_cast<int>(r.min), static_cast<int>(r.max));
        out.push_back({&s, {count, ExactValue(s, r, count)}});
    }
    return out;
}

bool IsStored(const Setting& setting, const EditorState& editors, ServoFamily family) {
    return setting.In(family) && (!setting.stored || setting.stored(editors, family));
}

void StoreSetting(const Setting& setting, const SettingValue& value, EditorState& editors,
                  ServoFamily family) {
    setting.set(editors, family, value.count, value.value);
}

// A null change hook falls back to set, so a setting without consequences behaves the same either
// way.
void ChangeSetting(const Setting& setting, const SettingValue& value, EditorState& editors,
                   ServoFamily family) {
    (setting.change ? setting.change : setting.set)(editors, family, value.count, value.value);
}

} // namespace servo::params
