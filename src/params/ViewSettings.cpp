#include "params/ViewSettings.h"

#include <algorithm>

namespace servo::params {

namespace {

int Limit(int value, IntRange range) {
    return std::clamp(value, range.min, range.max);
}

} // namespace

std::optional<FamilyViewSettings> ViewSettingsFor(ServoFamily family) {
    switch (family) {
    case ServoFamily::FamilyA:
        return FamilyViewSettings{.neutral = {-25, 25},
                                  .damping = {50, 600},
                                  .travel = {1, 255},
                                  .pwm = {25, 255},
                                  .timeMax = 25.5,
                                  .upfFollowsUpdateAllowed = true,
                                  .softStartLevelVisible = true,
                                  .softStartBoxEnabled = false,
                                  .sanwaAndUrVisible = true,
                                  .overloadBoxEnabled = true,
                                  .lostSignalItems = 3};
    case ServoFamily::FamilyB:
        return FamilyViewSettings{.neutral = {-25, 25},
                                  .damping = {1, 255},
                                  .travel = {10, 255},
                                  .pwm = {25, 255},
                                  .timeMax = 18.0,
                                  .upfFollowsUpdateAllowed = true,
                                  .softStartLevelVisible = true,
                                  .softStartBoxEnabled = false,
                                  .sanwaAndUrVisible = true,
                                  .overloadBoxEnabled = false,
                                  .lostSignalItems = 3};
    case ServoFamily::FamilyD:
        return FamilyViewSettings{.neutral = {-14, 14},
                                  .damping = {5, 100},
                                  .travel = {130, 255},
                                  .pwm = {1, 255},
                                  .timeMax = 19.6,
                                  .upfFollowsUpdateAllowed = false,
                                  .softStartLevelVisible = false,
                                  .softStartBoxEnabled = true,
                                  .sanwaAndUrVisible = false,
                                  .overloadBoxEnabled = false,
                                  .lostSignalItems = 2};
    case ServoFamily::FamilyC:
    case ServoFamily::FamilyE:
    case ServoFamily::FamilyNone:
        break;
    }
    return std::nullopt;
}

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
        level.percent = std::clamp(level.percent, LevelPercentMin, LevelPercentMax);
        level.seconds = std::clamp(level.seconds, LevelSecondsMin, view.timeMax);
    }
    return values;
}

FamilyCValues LimitToEditorRanges(FamilyCValues values) {
    values.pwm = Limit(values.pwm, FamilyCPwmRange);
    values.protectionTime = Limit(values.protectionTime, FamilyCProtectionTimeRange);
    return values;
}

} // namespace servo::params
