#include "cli/Settings.h"

#include "cli/NumberText.h"
#include "params/LevelEntry.h"
#include "params/ViewSettings.h"

#include <algorithm>
#include <array>
#include <cctype>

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

bool MainPage(ServoFamily family) {
    return family == ServoFamily::FamilyA || family == ServoFamily::FamilyB || family == ServoFamily::FamilyD;
}

SettingRange Whole(params::IntRange range) {
    return {static_cast<double>(range.min), static_cast<double>(range.max)};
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

} // namespace

double PercentOfCount(int count) {
    return count * 100.0 / 255.0;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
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
        if (LowerCase(letter) == LowerCase(FamilyLetter(f)))
            return f;
    return std::nullopt;
}

} // namespace servo::cli
