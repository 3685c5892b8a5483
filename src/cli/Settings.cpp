#include "cli/Settings.h"

#include "cli/NumberText.h"
#include "params/LevelEntry.h"
#include "params/ViewSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace servo::cli {

namespace {

using params::EditorValues;
using params::TimeUnit;
using params::ViewSettingsFor;

constexpr std::array<std::string_view, 4> SensitivityWords = {"ultra-high", "high", "medium", "low"};
// The signal modes in the order of FamilyB's boxes; FamilyA offers the first three, FamilyD the
// first two.
constexpr std::array<std::string_view, 4> SignalModeWords = {"standard", "futaba-sr", "sanwa-sr",
                                                             "futaba-ur"};
constexpr int SignalStandard = 0, SignalFutabaSr = 1, SignalSanwaSr = 2, SignalFutabaUr = 3;
constexpr std::array<std::string_view, 3> LostSignalWords = {"release", "keep-position", "go-neutral"};

// Values of a number setting that differ by less than this are one value: far below a count of
// any unit, far above the noise of three printed decimals.
constexpr double Tolerance = 0.0005;

bool MainPage(ServoFamily family) {
    return family == ServoFamily::FamilyA || family == ServoFamily::FamilyB || family == ServoFamily::FamilyD;
}

SettingRange Whole(params::IntRange range) {
    return {static_cast<double>(range.min), static_cast<double>(range.max)};
}

double PercentOfCount(int count) {
    return count * 100.0 / 255.0;
}

TimeUnit LevelTimeUnit(ServoFamily family) {
    return family == ServoFamily::FamilyA ? TimeUnit::FamilyA : TimeUnit::Short;
}

// --- Ranges -----------------------------------------------------------------------------------

std::optional<SettingRange> MainWhole(ServoFamily family,
                                      params::IntRange params::FamilyViewSettings::*field) {
    const auto view = ViewSettingsFor(family);
    if (!view)
        return std::nullopt;
    return Whole((*view).*field);
}

std::optional<SettingRange> OneTravel(ServoFamily family) {
    if (family == ServoFamily::FamilyB)
        return std::nullopt;
    return MainWhole(family, &params::FamilyViewSettings::travel);
}

std::optional<SettingRange> TwoTravels(ServoFamily family) {
    if (family != ServoFamily::FamilyB)
        return std::nullopt;
    return MainWhole(family, &params::FamilyViewSettings::travel);
}

std::optional<SettingRange> PwmRange(ServoFamily family) {
    if (family == ServoFamily::FamilyC)
        return SettingRange{PercentOfCount(params::FamilyCPwmRange.min),
                            PercentOfCount(params::FamilyCPwmRange.max)};
    const auto view = ViewSettingsFor(family);
    if (!view)
        return std::nullopt;
    return SettingRange{PercentOfCount(view->pwm.min), PercentOfCount(view->pwm.max)};
}

std::optional<SettingRange> MainChoice(ServoFamily family, int choices) {
    if (!MainPage(family))
        return std::nullopt;
    return SettingRange{.choices = choices};
}

std::optional<SettingRange> MainOnly(ServoFamily family, SettingRange range) {
    if (!MainPage(family))
        return std::nullopt;
    return range;
}

std::optional<SettingRange> LevelPowerRange(ServoFamily family) {
    return MainOnly(family, {params::LevelPercentMin, params::LevelPercentMax});
}

std::optional<SettingRange> LevelTimeRange(ServoFamily family) {
    const auto view = ViewSettingsFor(family);
    if (!view)
        return std::nullopt;
    return SettingRange{params::LevelSecondsMin, view->timeMax, LevelTimeUnit(family)};
}

// --- Accessors --------------------------------------------------------------------------------

int SignalModeOf(const EditorValues& v) {
    if (v.futabaSR)
        return SignalFutabaSr;
    if (v.sanwaSR)
        return SignalSanwaSr;
    if (v.futabaUR)
        return SignalFutabaUr;
    return SignalStandard;
}

void SetSignalMode(EditorValues& v, int mode) {
    v.futabaSR = mode == SignalFutabaSr;
    v.sanwaSR = mode == SignalSanwaSr;
    v.futabaUR = mode == SignalFutabaUr;
}

template <int Level> int GetLevelPower(const EditorState& e, ServoFamily) {
    return params::PowerCountFromPercent(e.main.levels[Level].percent);
}
template <int Level> void SetLevelPower(EditorState& e, ServoFamily, int, double value) {
    e.main.levels[Level].percent = value;
}
template <int Level> int GetLevelTime(const EditorState& e, ServoFamily family) {
    return params::TimeCountFromSeconds(e.main.levels[Level].seconds, LevelTimeUnit(family));
}
template <int Level> void SetLevelTime(EditorState& e, ServoFamily, int, double value) {
    e.main.levels[Level].seconds = value;
}

// FamilyA stores its levels only while protection is on; FamilyB and FamilyD always.
bool LevelsStored(const EditorState& e, ServoFamily family) {
    return family != ServoFamily::FamilyA || e.main.overloadOn;
}

template <int Level> Setting LevelPowerSetting(std::string_view name, std::string_view meaning) {
    Setting s{name, SettingKind::Percent, meaning, {}};
    s.range = LevelPowerRange;
    s.get = GetLevelPower<Level>;
    s.set = SetLevelPower<Level>;
    s.stored = LevelsStored;
    return s;
}

template <int Level> Setting LevelTimeSetting(std::string_view name, std::string_view meaning) {
    Setting s{name, SettingKind::Seconds, meaning, {}};
    s.range = LevelTimeRange;
    s.get = GetLevelTime<Level>;
    s.set = SetLevelTime<Level>;
    s.stored = LevelsStored;
    return s;
}

std::vector<Setting> BuildTable() {
    std::vector<Setting> t;
    auto add = [&t](std::string_view name, SettingKind kind, std::string_view meaning,
                    std::span<const std::string_view> words, auto range, auto get, auto set) {
        Setting s{name, kind, meaning, words};
        s.range = range;
        s.get = get;
        s.set = set;
        t.push_back(s);
    };
    add(
        "travel", SettingKind::Whole, "travel, both sides", {}, OneTravel,
        [](const EditorState& e, ServoFamily) { return e.main.travelLeft; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.travelLeft = e.main.travelRight = n; });
    add(
        "travel_left", SettingKind::Whole, "travel, left side", {}, TwoTravels,
        [](const EditorState& e, ServoFamily) { return e.main.travelLeft; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.travelLeft = n; });
    add(
        "travel_right", SettingKind::Whole, "travel, right side", {}, TwoTravels,
        [](const EditorState& e, ServoFamily) { return e.main.travelRight; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.travelRight = n; });
    add(
        "neutral", SettingKind::Whole, "neutral offset", {},
        [](ServoFamily f) { return MainWhole(f, &params::FamilyViewSettings::neutral); },
        [](const EditorState& e, ServoFamily) { return e.main.neutral; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.neutral = n; });
    add(
        "damping", SettingKind::Whole, "damping factor", {},
        [](ServoFamily f) { return MainWhole(f, &params::FamilyViewSettings::damping); },
        [](const EditorState& e, ServoFamily) { return e.main.damping; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.damping = n; });
    add(
        "pwm_power", SettingKind::Percent, "PWM power", {}, PwmRange,
        [](const EditorState& e, ServoFamily f) {
            return f == ServoFamily::FamilyC ? e.familyC.pwm : e.main.pwm;
        },
        [](EditorState& e, ServoFamily f, int n, double) {
            (f == ServoFamily::FamilyC ? e.familyC.pwm : e.main.pwm) = n;
        });
    add(
        "sensitivity", SettingKind::Choice, "sensitivity", SensitivityWords,
        [](ServoFamily f) { return MainChoice(f, static_cast<int>(SensitivityWords.size())); },
        [](const EditorState& e, ServoFamily) { return e.main.sensitivity; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.sensitivity = n; });
    add(
        "signal_mode", SettingKind::Choice, "signal mode", SignalModeWords,
        [](ServoFamily f) {
            const int modes = f == ServoFamily::FamilyB ? 4 : f == ServoFamily::FamilyA ? 3 : 2;
            return MainChoice(f, modes);
        },
        [](const EditorState& e, ServoFamily) { return SignalModeOf(e.main); },
        [](EditorState& e, ServoFamily, int n, double) { SetSignalMode(e.main, n); });
    add(
        "inversion", SettingKind::Switch, "inversion", {},
        [](ServoFamily f) {
            return MainPage(f) || f == ServoFamily::FamilyC ? std::optional<SettingRange>(SettingRange{})
                                                            : std::nullopt;
        },
        [](const EditorState& e, ServoFamily f) {
            return static_cast<int>(f == ServoFamily::FamilyC ? e.familyC.inversion : e.main.inversion);
        },
        [](EditorState& e, ServoFamily f, int n, double) {
            (f == ServoFamily::FamilyC ? e.familyC.inversion : e.main.inversion) = n != 0;
        });
    add(
        "soft_start_level", SettingKind::Whole, "soft-start level 1 to 11; 0: none chosen", {},
        [](ServoFamily f) {
            const bool level = f == ServoFamily::FamilyA || f == ServoFamily::FamilyB;
            return level ? std::optional<SettingRange>(SettingRange{0, params::LastSoftStartItem + 1.0})
                         : std::nullopt;
        },
        [](const EditorState& e, ServoFamily) { return e.main.softStartItem + 1; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.softStartItem = n - 1; });
    add(
        "soft_start", SettingKind::Switch, "soft start", {},
        [](ServoFamily f) {
            return f == ServoFamily::FamilyD ? std::optional<SettingRange>(SettingRange{}) : std::nullopt;
        },
        [](const EditorState& e, ServoFamily) { return static_cast<int>(e.main.softStartOn); },
        [](EditorState& e, ServoFamily, int n, double) { e.main.softStartOn = n != 0; });
    add(
        "lost_signal", SettingKind::Choice, "on a lost signal", LostSignalWords,
        [](ServoFamily f) {
            const auto view = ViewSettingsFor(f);
            return view ? MainChoice(f, view->lostSignalItems) : std::nullopt;
        },
        [](const EditorState& e, ServoFamily) { return e.main.lostSignalItem; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.lostSignalItem = n; });
    add(
        "overload_protection", SettingKind::Switch, "overload protection", {},
        [](ServoFamily f) {
            return f == ServoFamily::FamilyA ? std::optional<SettingRange>(SettingRange{}) : std::nullopt;
        },
        [](const EditorState& e, ServoFamily) { return static_cast<int>(e.main.overloadOn); },
        [](EditorState& e, ServoFamily, int n, double) { e.main.overloadOn = n != 0; });
    t.push_back(LevelPowerSetting<0>("level1_power", "overload level 1 power"));
    t.push_back(LevelTimeSetting<0>("level1_time", "overload level 1 time"));
    t.push_back(LevelPowerSetting<1>("level2_power", "overload level 2 power"));
    t.push_back(LevelTimeSetting<1>("level2_time", "overload level 2 time"));
    t.push_back(LevelPowerSetting<2>("level3_power", "overload level 3 power"));
    t.push_back(LevelTimeSetting<2>("level3_time", "overload level 3 time"));
    add(
        "min_power", SettingKind::Whole, "MinPower (power dialog)", {},
        [](ServoFamily f) { return MainOnly(f, Whole(params::MinPowerRange)); },
        [](const EditorState& e, ServoFamily) { return e.main.minPower; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.minPower = n; });
    add(
        "sys_amp", SettingKind::Whole, "SysAmp (power dialog)", {},
        [](ServoFamily f) { return MainOnly(f, Whole(params::SysAmpRange)); },
        [](const EditorState& e, ServoFamily) { return e.main.sysAmp; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.sysAmp = n; });
    add(
        "protection_time", SettingKind::Seconds, "protection time", {},
        [](ServoFamily f) {
            if (f != ServoFamily::FamilyC)
                return std::optional<SettingRange>();
            const double tenth = params::SecondsPerCount(TimeUnit::Tenth);
            return std::optional<SettingRange>(SettingRange{params::FamilyCProtectionTimeRange.min * tenth,
                                                            params::FamilyCProtectionTimeRange.max * tenth,
                                                            TimeUnit::Tenth});
        },
        [](const EditorState& e, ServoFamily) { return e.familyC.protectionTime; },
        [](EditorState& e, ServoFamily, int n, double) { e.familyC.protectionTime = n; });
    return t;
}

// --- Counts and values ------------------------------------------------------------------------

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

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

ParsedValue Failed(std::string error, bool usage) {
    return {std::nullopt, std::move(error), usage};
}

std::string RangeText(const Setting& s, const SettingRange& r) {
    if (s.kind == SettingKind::Choice) {
        std::string words;
        for (int i = 0; i < r.choices; ++i)
            words += (i ? ", " : "") + std::string(s.words[static_cast<std::size_t>(i)]);
        return words;
    }
    if (s.kind == SettingKind::Switch)
        return "true, false";
    return FormatNumber(r.min, s.Decimals()) + " to " + FormatNumber(r.max, s.Decimals());
}

ParsedValue ParseChoice(const Setting& s, std::string_view text, ServoFamily family, const SettingRange& r) {
    const std::string word = Lower(text);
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

std::optional<SettingRange> Setting::RangeIn(ServoFamily family) const {
    return range(family);
}

std::string_view Setting::Unit() const {
    switch (kind) {
    case SettingKind::Percent:
        return "%";
    case SettingKind::Seconds:
        return "s";
    default:
        return "";
    }
}

std::span<const Setting> AllSettings() {
    static const std::vector<Setting> table = BuildTable();
    return table;
}

const Setting* FindSetting(std::string_view name) {
    for (const Setting& s : AllSettings())
        if (s.name == name)
            return &s;
    return nullptr;
}

bool IsStored(const Setting& setting, const EditorState& editors, ServoFamily family) {
    return setting.In(family) && (!setting.stored || setting.stored(editors, family));
}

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
        return std::find(setting.words.begin(), setting.words.end(), Lower(text)) != setting.words.end();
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

std::string_view FamilyLetter(ServoFamily family) {
    switch (family) {
    case ServoFamily::FamilyA:
        return "A";
    case ServoFamily::FamilyB:
        return "B";
    case ServoFamily::FamilyC:
        return "C";
    case ServoFamily::FamilyD:
        return "D";
    case ServoFamily::FamilyE:
        return "E";
    case ServoFamily::FamilyNone:
        break;
    }
    return "none";
}

std::optional<ServoFamily> FamilyFromLetter(std::string_view letter) {
    for (ServoFamily f : {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC,
                          ServoFamily::FamilyD, ServoFamily::FamilyE})
        if (Lower(letter) == Lower(FamilyLetter(f)))
            return f;
    return std::nullopt;
}

namespace {

constexpr std::array<ServoFamily, 4> SettingFamilies = {ServoFamily::FamilyA, ServoFamily::FamilyB,
                                                        ServoFamily::FamilyC, ServoFamily::FamilyD};

std::string FamiliesOf(const Setting& s) {
    std::string out;
    for (ServoFamily f : SettingFamilies)
        if (s.In(f))
            out += (out.empty() ? "" : ", ") + std::string(FamilyLetter(f));
    return out;
}

// "1 to 255" when every family has the same range, else "A, B: -25 to 25; D: -14 to 14".
std::string RangesOf(const Setting& s, bool alwaysNameFamilies) {
    std::vector<std::pair<std::string, std::string>> ranges; // families, range
    for (ServoFamily f : SettingFamilies) {
        const auto r = s.RangeIn(f);
        if (!r)
            continue;
        const std::string text = RangeText(s, *r);
        auto same =
            std::find_if(ranges.begin(), ranges.end(), [&text](const auto& g) { return g.second == text; });
        if (same == ranges.end())
            ranges.emplace_back(std::string(FamilyLetter(f)), text);
        else
            same->first += ", " + std::string(FamilyLetter(f));
    }
    if (ranges.size() == 1 && !alwaysNameFamilies)
        return ranges.front().second;
    std::string out;
    for (const auto& [families, text] : ranges)
        out += (out.empty() ? "" : "; ") + families + ": " + text;
    return out;
}

// The words of `text` on lines of at most `width` characters, each after `indent`.
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

std::string DecimalsOf(const Setting& s) {
    return s.kind == SettingKind::Choice || s.kind == SettingKind::Switch ? "" : std::to_string(s.Decimals());
}

} // namespace

std::string SettingsTableMarkdown() {
    std::string out =
        "| Setting | Meaning | Families | Unit | Decimals | Range |\n|---|---|---|---|---|---|\n";
    for (const Setting& s : AllSettings()) {
        const std::string unit = s.Unit().empty() ? "" : std::string(s.Unit());
        out += "| `" + std::string(s.name) + "` | " + std::string(s.meaning) + " | " + FamiliesOf(s) + " | " +
               unit + " | " + DecimalsOf(s) + " | " + RangesOf(s, false) + " |\n";
    }
    return out;
}

std::string SettingsTableText() {
    constexpr std::size_t NameColumn = 23, Width = 79;
    std::string out;
    for (const Setting& s : AllSettings()) {
        std::string name =
            "  " + std::string(s.name) + (s.Unit().empty() ? "" : " [" + std::string(s.Unit()) + "]");
        name.resize(std::max(name.size() + 1, NameColumn), ' ');
        out += name + Wrapped(RangesOf(s, true), NameColumn, Width) + "\n";
    }
    return out;
}

} // namespace servo::cli
