/*
 * Builds the table of named settings a front end can list, read and change. Each entry pairs a
 * kind, a meaning text and optional choice words with functions: a range function that returns
 * nothing when the family has no such editor, a getter and setter on EditorState, and, for some
 * entries, a change handler or a stored test. Range functions draw their limits, choice counts and
 * time units from the family's view settings, FamilyEditors or fixed ranges. The table is built
 * once, on the first call to AllSettings, and FindSetting looks entries up by name.
 */
#include "params/SettingTable.h"

#include "params/FamilyEditors.h"
#include "params/LevelEntry.h"
#include "params/SignalMode.h"
#include "params/ViewSettings.h"

#include <array>
#include <vector>

namespace servo::params {

namespace {

// Indexed by sensitivity position, so the order must follow positions 0 to 3. The array's size is
// also the choice count given to MainChoice.
constexpr std::array<std::string_view, 4> SensitivityWords = {"ultra-high", "high", "medium", "low"};
// Indexed by lost-signal item: release 0, keep position 1, go neutral 2, matching
// LostSignalItemFromFlags.
constexpr std::array<std::string_view, 3> LostSignalWords = {"release", "keep-position", "go-neutral"};

using Range = std::optional<SettingRange>;

bool MainPage(ServoFamily family) {
    return EditorPageOf(family) == EditorPage::Main;
}

// Turns integer bounds into double bounds. Choices and unit are left at SettingRange's defaults.
SettingRange Whole(IntRange range) {
    return {static_cast<double>(range.min), static_cast<double>(range.max)};
}

// --- Ranges -----------------------------------------------------------------------------------

Range MainWhole(ServoFamily family, IntRange FamilyViewSettings::*field) {
    // Reads one IntRange member of the family's view settings through a member pointer. A family
    // without view settings has no such setting.
    const auto view = ViewSettingsFor(family);
    if (!view)
        return std::nullopt;
    return Whole((*view).*field);
}

// The travel settings: one travel, or a left and a right one (FamilyEditors::twoTravels).
template <bool Two> Range TravelRange(ServoFamily family) {
    const FamilyEditors* editors = FamilyEditorsFor(family);
    // The template argument must equal twoTravels. A one-travel family therefore gets only
    // "travel", and a two-travel family gets only "travel_left" and "travel_right".
    if (!editors || editors->twoTravels != Two)
        return std::nullopt;
    return MainWhole(family, &FamilyViewSettings::travel);
}

Range PwmRange(ServoFamily family) {
    // FamilyC takes its limits from the fixed FamilyCPwmRange, and other families take them from
    // their view settings. Both are counts shown as percent of 255.
    if (EditorPageOf(family) == EditorPage::FamilyC)
        return SettingRange{PercentOfCount(FamilyCPwmRange.min), PercentOfCount(FamilyCPwmRange.max)};
    const auto view = ViewSettingsFor(family);
    if (!view)
        return std::nullopt;
    return SettingRange{PercentOfCount(view->pwm.min), PercentOfCount(view->pwm.max)};
}

Range MainOnly(ServoFamily family, SettingRange range) {
    // Settings that exist only on the main editor page.
    if (!MainPage(family))
        return std::nullopt;
    return range;
}

Range MainChoice(ServoFamily family, int choices) {
    return MainOnly(family, SettingRange{.choices = choices});
}

// A switch where the family's view settings offer its editor.
template <bool FamilyViewSettings::*Offered> Range ViewSwitch(ServoFamily family) {
    const auto view = ViewSettingsFor(family);
    // Offered is a bool member of FamilyViewSettings chosen at compile time. The switch exists
    // only where that member is true.
    if (!view || !((*view).*Offered))
        return std::nullopt;
    return SettingRange{};
}

Range SignalModeRange(ServoFamily family) {
    const FamilyEditors* editors = FamilyEditorsFor(family);
    // A family whose editors list zero signal modes has no signal mode setting.
    if (!editors || editors->signalModes == 0)
        return std::nullopt;
    return MainChoice(family, editors->signalModes);
}

Range SoftStartLevelRange(ServoFamily family) {
    const auto view = ViewSettingsFor(family);
    if (!view || !view->softStartLevelVisible)
        return std::nullopt;
    // The range is in shown levels, item + 1 as the getter reports them, so the last item reads as
    // LastSoftStartItem + 1.
    return SettingRange{0, LastSoftStartItem + 1.0};
}

Range LostSignalRange(ServoFamily family) {
    const auto view = ViewSettingsFor(family);
    // The number of lost-signal choices comes from the family's view settings, and the setting
    // exists only on the main page.
    return view ? MainChoice(family, view->lostSignalItems) : std::nullopt;
}

Range InversionRange(ServoFamily family) {
    // Every family with an editor page has inversion, whichever page it uses.
    return EditorPageOf(family) == EditorPage::None ? std::nullopt : Range(SettingRange{});
}

Range LevelPowerRange(ServoFamily family) {
    // The power scale is the same for every family, but the power settings exist only where the
    // family has a level time scale.
    if (!LevelTimeScale(family))
        return std::nullopt;
    return SettingRange{LevelPercentMin, LevelPercentMax};
}

Range LevelTimeRange(ServoFamily family) {
    const auto scale = LevelTimeScale(family);
    if (!scale)
        return std::nullopt;
    // The range carries the family's overload time unit, so Decimals can pick the decimals of that
    // unit's counts.
    return SettingRange{scale->min, scale->max, scale->unit};
}

Range ProtectionTimeRange(ServoFamily family) {
    if (EditorPageOf(family) != EditorPage::FamilyC)
        return std::nullopt;
    // Protection time is held as a count of tenths. The range is converted to seconds through
    // SecondsPerCount(Tenth) and keeps that unit.
    const double tenth = SecondsPerCount(TimeUnit::Tenth);
    return SettingRange{FamilyCProtectionTimeRange.min * tenth, FamilyCProtectionTimeRange.max * tenth,
                        TimeUnit::Tenth};
}

// --- Accessors --------------------------------------------------------------------------------

// The value of a setting both pages have: the FamilyC page's or the main page's.
template <typename T>
T& OnPage(EditorState& e, ServoFamily family, T EditorValues::*main, T FamilyCValues::*c) {
    // The FamilyC page keeps its own copy of settings both pages share. This picks the member that
    // belongs to the family's page.
    return EditorPageOf(family) == EditorPage::FamilyC ? e.familyC.*c : e.main.*main;
}
template <typename T>
const T& OnPage(const EditorState& e, ServoFamily family, T EditorValues::*main, T FamilyCValues::*c) {
    return EditorPageOf(family) == EditorPage::FamilyC ? e.familyC.*c : e.main.*main;
}

TimeUnit LevelTimeUnit(ServoFamily family) {
    // Dereferences the optional without a check, so it requires a family with overload levels.
    // LevelTimeScale returns nothing for the others.
    return LevelTimeScale(family)->unit;
}

template <int Level> int GetLevelPower(const EditorState& e, ServoFamily) {
    // Getters report the count a store gives, not the edited double. Setters keep the double value
    // given and ignore the integer argument.
    return PowerCountFromPercent(e.main.levels[Level].percent);
}
template <int Level> void SetLevelPower(EditorState& e, ServoFamily, int, double value) {
    e.main.levels[Level].percent = value;
}
template <int Level> int GetLevelTime(const EditorState& e, ServoFamily family) {
    return TimeCountFromSeconds(e.main.levels[Level].seconds, LevelTimeUnit(family));
}
template <int Level> void SetLevelTime(EditorState& e, ServoFamily, int, double value) {
    e.main.levels[Level].seconds = value;
}

// The levels are stored always where protection cannot be switched off (its box disabled), else
// only while it is on (FamilyA).
bool LevelsStored(const EditorState& e, ServoFamily family) {
    const auto view = ViewSettingsFor(family);
    // A family without view settings counts as storing its levels.
    return !view || !view->overloadBoxEnabled || e.main.overloadOn;
}

template <int Level> Setting LevelPowerSetting(std::string_view name, std::string_view meaning) {
    // Level settings are built outside add because they also set stored.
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
    // Returns a reference into the vector so a call can set more members, as signal_mode does with
    // change. The reference is valid only until the next element is added.
    auto add = [&t](std::string_view name, SettingKind kind, std::string_view meaning,
                    std::span<const std::string_view> words, auto range, auto get, auto set) -> Setting& {
        Setting s{name, kind, meaning, words};
        s.range = range;
        s.get = get;
        s.set = set;
        return t.emplace_back(s);
    };
    // The getter reads the left side only, while the setter writes the same value to both sides.
    add(
        "travel", SettingKind::Whole, "travel, both sides", {}, TravelRange<false>,
        [](const EditorState& e, ServoFamily) { return e.main.travelLeft; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.travelLeft = e.main.travelRight = n; });
    add(
        "travel_left", SettingKind::Whole, "travel, left side", {}, TravelRange<true>,
        [](const EditorState& e, ServoFamily) { return e.main.travelLeft; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.travelLeft = n; });
    add(
        "travel_right", SettingKind::Whole, "travel, right side", {}, TravelRange<true>,
        [](const EditorState& e, ServoFamily) { return e.main.travelRight; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.travelRight = n; });
    add(
        "neutral", SettingKind::Whole, "neutral offset", {},
        [](ServoFamily f) { return MainWhole(f, &FamilyViewSettings::neutral); },
        [](const EditorState& e, ServoFamily) { return e.main.neutral; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.neutral = n; });
    add(
        "damping", SettingKind::Whole, "damping factor", {},
        [](ServoFamily f) { return MainWhole(f, &FamilyViewSettings::damping); },
        [](const EditorState& e, ServoFamily) { return e.main.damping; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.damping = n; });
    add(
        "pwm_power", SettingKind::Percent, "PWM power", {}, PwmRange,
        [](const EditorState& e, ServoFamily f) {
            return OnPage(e, f, &EditorValues::pwm, &FamilyCValues::pwm);
        },
        [](EditorState& e, ServoFamily f, int n, double) {
            OnPage(e, f, &EditorValues::pwm, &FamilyCValues::pwm) = n;
        });
    add(
        "sensitivity", SettingKind::Choice, "sensitivity", SensitivityWords,
        [](ServoFamily f) { return MainChoice(f, static_cast<int>(SensitivityWords.size())); },
        [](const EditorState& e, ServoFamily) { return e.main.sensitivity; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.sensitivity = n; });
    // set stores the mode as given, while change also passes the family to ChangeSignalMode.
    add(
        "signal_mode", SettingKind::Choice, "signal mode", SignalModeWords, SignalModeRange,
        [](const EditorState& e, ServoFamily) { return static_cast<int>(SignalModeOf(e.main)); },
        [](EditorState& e, ServoFamily, int n, double) { SetSignalMode(e.main, static_cast<SignalMode>(n)); })
        .change = [](EditorState& e, ServoFamily f, int n, double) {
        ChangeSignalMode(e.main, static_cast<SignalMode>(n), f);
    };
    add(
        "inversion", SettingKind::Switch, "inversion", {}, InversionRange,
        [](const EditorState& e, ServoFamily f) {
            return static_cast<int>(OnPage(e, f, &EditorValues::inversion, &FamilyCValues::inversion));
        },
        [](EditorState& e, ServoFamily f, int n, double) {
            OnPage(e, f, &EditorValues::inversion, &FamilyCValues::inversion) = n != 0;
        });
    // The user works in shown levels: reading adds 1 to softStartItem and writing subtracts it, so
    // shown level 1 is item 0.
    add(
        "soft_start_level", SettingKind::Whole, "soft-start level 1 to 11; 0: none chosen", {},
        SoftStartLevelRange, [](const EditorState& e, ServoFamily) { return e.main.softStartItem + 1; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.softStartItem = n - 1; });
    add(
        "soft_start", SettingKind::Switch, "soft start", {},
        ViewSwitch<&FamilyViewSettings::softStartBoxEnabled>,
        [](const EditorState& e, ServoFamily) { return static_cast<int>(e.main.softStartOn); },
        [](EditorState& e, ServoFamily, int n, double) { e.main.softStartOn = n != 0; });
    add(
        "lost_signal", SettingKind::Choice, "on a lost signal", LostSignalWords, LostSignalRange,
        [](const EditorState& e, ServoFamily) { return e.main.lostSignalItem; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.lostSignalItem = n; });
    add(
        "overload_protection", SettingKind::Switch, "overload protection", {},
        ViewSwitch<&FamilyViewSettings::overloadBoxEnabled>,
        [](const EditorState& e, ServoFamily) { return static_cast<int>(e.main.overloadOn); },
        [](EditorState& e, ServoFamily, int n, double) { e.main.overloadOn = n != 0; });
    // Template indices 0 to 2 select entries of levels and become the names level1 to level3, with
    // power and time listed in pairs.
    t.push_back(LevelPowerSetting<0>("level1_power", "overload level 1 power"));
    t.push_back(LevelTimeSetting<0>("level1_time", "overload level 1 time"));
    t.push_back(LevelPowerSetting<1>("level2_power", "overload level 2 power"));
    t.push_back(LevelTimeSetting<1>("level2_time", "overload level 2 time"));
    t.push_back(LevelPowerSetting<2>("level3_power", "overload level 3 power"));
    t.push_back(LevelTimeSetting<2>("level3_time", "overload level 3 time"));
    // MinPower and SysAmp use fixed ranges and exist only on the main page.
    add(
        "min_power", SettingKind::Whole, "MinPower (power dialog)", {},
        [](ServoFamily f) { return MainOnly(f, Whole(MinPowerRange)); },
        [](const EditorState& e, ServoFamily) { return e.main.minPower; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.minPower = n; });
    add(
        "sys_amp", SettingKind::Whole, "SysAmp (power dialog)", {},
        [](ServoFamily f) { return MainOnly(f, Whole(SysAmpRange)); },
        [](const EditorState& e, ServoFamily) { return e.main.sysAmp; },
        [](EditorState& e, ServoFamily, int n, double) { e.main.sysAmp = n; });
    // Getter and setter work on the stored tenth count, while the range is given in seconds with
    // TimeUnit::Tenth.
    add(
        "protection_time", SettingKind::Seconds, "protection time", {}, ProtectionTimeRange,
        [](const EditorState& e, ServoFamily) { return e.familyC.protectionTime; },
        [](EditorState& e, ServoFamily, int n, double) { e.familyC.protectionTime = n; });
    return t;
}

} // namespace

double PercentOfCount(int count) {
    // Example: count 255 gives 100.0 and count 3 gives about 1.18, with no rounding here.
    return count * 100.0 / 255.0;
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

CountUnit Setting::CountUnitIn(const SettingRange& range) const {
    // Percent counts as power, and every other kind is treated as time in the range's unit.
    // Decimals calls this only for Percent and Seconds.
    return {kind == SettingKind::Percent ? CountQuantity::PowerPercent : CountQuantity::TimeSeconds,
            range.unit};
}

int Setting::Decimals(const SettingRange& range) const {
    return kind == SettingKind::Percent || kind == SettingKind::Seconds ? CountDecimals(CountUnitIn(range))
                                                                        : 0;
}

std::span<const Setting> AllSettings() {
    // A function-local static is initialised once, on the first call, and the language serialises
    // concurrent first calls. The returned span stays valid for the rest of the program.
    static const std::vector<Setting> table = BuildTable();
    return table;
}

const Setting* FindSetting(std::string_view name) {
    // Linear search that returns the first entry with a matching name, or nullptr for an unknown
    // name.
    for (const Setting& s : AllSettings())
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace servo::params
