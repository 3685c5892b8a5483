/*
 * Holds the fixed editor ranges and view flags of the three families that use the main page,
 * looked up by family, and clamps editor values into those ranges the way the editors do on
 * showing them. Ranges that do not depend on the family come from the header's constants; the
 * per-family ones come from the table below.
 */
#include "params/ViewSettings.h"

#include <algorithm>
#include <array>

namespace servo::params {

namespace {

int Limit(int value, IntRange range) {
    return std::clamp(value, range.min, range.max);
}

// FamilyA has travel from 1, damping up to 600, level times in its own time unit up to 25.5 s, an
// overload box the user can switch, and all three lost-signal items.
constexpr FamilyViewSettings FamilyAView{.neutral = {-25, 25},
                                         .damping = {50, 600},
                                         .travel = {1, 255},
                                         .pwm = {25, 255},
                                         .timeMax = 25.5,
                                         .levelTimeUnit = TimeUnit::FamilyA,
                                         .upfFollowsUpdateAllowed = true,
                                         .softStartLevelVisible = true,
                                         .softStartBoxEnabled = false,
                                         .sanwaAndUrVisible = true,
                                         .overloadBoxEnabled = true,
                                         .lostSignalItems = 3};
// FamilyB differs from FamilyA in damping 1..255, travel from 10, an 18 s time maximum in the
// Short unit, and an overload box that stays checked and disabled.
constexpr FamilyViewSettings FamilyBView{.neutral = {-25, 25},
                                         .damping = {1, 255},
                                         .travel = {10, 255},
                                         .pwm = {25, 255},
                                         .timeMax = 18.0,
                                         .levelTimeUnit = TimeUnit::Short,
                                         .upfFollowsUpdateAllowed = true,
                                         .softStartLevelVisible = true,
                                         .softStartBoxEnabled = false,
                                         .sanwaAndUrVisible = true,
                                         .overloadBoxEnabled = false,
                                         .lostSignalItems = 3};
// FamilyD has the narrowest neutral (±14) and travel (130..255), PWM down to 1, a soft-start box
// the user can switch with no level combo, no SANWA SR or FUTABA UR boxes, and only two
// lost-signal items.
constexpr FamilyViewSettings FamilyDView{.neutral = {-14, 14},
                                         .damping = {5, 100},
                                         .travel = {130, 255},
                                         .pwm = {1, 255},
                                         .timeMax = 19.6,
                                         .levelTimeUnit = TimeUnit::Short,
                                         .upfFollowsUpdateAllowed = false,
                                         .softStartLevelVisible = false,
                                         .softStartBoxEnabled = true,
                                         .sanwaAndUrVisible = false,
                                         .overloadBoxEnabled = false,
                                         .lostSignalItems = 2};

// Indexed by ServoFamily: FamilyNone, A, B, C, D, E.
constexpr std::array<std::optional<FamilyViewSettings>, 6> ViewSettingsTable = {
    {std::nullopt, FamilyAView, FamilyBView, std::nullopt, FamilyDView, std::nullopt}};

} // namespace

// The family's enum value is used directly as the table index, so the table's order must follow
// ServoFamily's; FamilyNone, FamilyC and FamilyE give nothing.
std::optional<FamilyViewSettings> ViewSettingsFor(ServoFamily family) {
    return ViewSettingsTable[static_cast<std::size_t>(family)];
}

// The values arrive by copy and the limited copy is returned, so the caller's values stay as they
// were.
EditorValues LimitToEditorRanges(EditorValues values, const FamilyViewSettings& view) {
    values.travelLeft = Limit(values.travelLeft, view.travel);
    values.travelRight = Limit(values.travelRight, view.travel);
    values.neutral = Limit(values.neutral, view.neutral);
    values.damping = Limit(values.damping, view.damping);
    values.pwm = Limit(values.pwm, view.pwm);
    values.sensitivity = Limit(values.sensitivity, SensitivityRange);
    values.minPower = Limit(values.minPower, MinPowerRange);
    values.sysAmp = Limit(values.sysAmp, SysAmpRange);
    for (OverloadLevel& level : values.levels) {
        // Level power and time are doubles clamped directly, and the time's upper end is the
        // family's timeMax, so a FamilyB level of 20 s becomes 18.
        level.percent = std::clamp(level.percent, LevelPercentMin, LevelPercentMax);
        level.seconds = std::clamp(level.seconds, LevelSecondsMin, view.timeMax);
    }
    return values;
}

// FamilyC uses its own page, so its two ranges are fixed and need no view settings.
FamilyCValues LimitToEditorRanges(FamilyCValues values) {
    values.pwm = Limit(values.pwm, FamilyCPwmRange);
    values.protectionTime = Limit(values.protectionTime, FamilyCProtectionTimeRange);
    return values;
}

} // namespace servo::params
