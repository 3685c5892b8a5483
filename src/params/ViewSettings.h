#pragma once

// Per-family editor ranges and view states that the show operations put on the main page
// before any value, and the limits every editor keeps whatever the family.

#include "link/ServoFamily.h"
#include "params/Conversions.h"
#include "params/EditorValues.h"

#include <optional>

namespace servo::params {

struct IntRange {
    int min;
    int max;
};

struct FamilyViewSettings {
    IntRange neutral;       // both neutral layers
    IntRange damping;       // both damping layers
    IntRange travel;        // rztrAngle, vgtrckbrAngle, vgtrckbrTrackBar2
    IntRange pwm;           // both PWM layers; only the minimum depends on the family
    double timeMax;         // maximum of the three time editors (their minimum stays 0)
    TimeUnit levelTimeUnit; // the unit the overload level times are stored in

    bool upfFollowsUpdateAllowed; // "UPF" enabled when UpdateAllowed is set; else disabled
    bool softStartLevelVisible;   // the "Soft Start" label and the level combo (enabled)
    bool softStartBoxEnabled;     // else the box is checked and disabled
    bool sanwaAndUrVisible;       // the SANWA SR and FUTABA UR boxes
    bool overloadBoxEnabled;      // else the box is checked and disabled
    int lostSignalItems;          // items of the lost-signal combo: 3, or 2 without "Go Neutral"
};

// The view settings of FamilyA, FamilyB and FamilyD; nothing for the other families, which
// do not use the main page's editors.
std::optional<FamilyViewSettings> ViewSettingsFor(ServoFamily family);

// Ranges that do not depend on the family.
inline constexpr IntRange SensitivityRange = {SensitivityUltraHigh, SensitivityLow};
inline constexpr IntRange MinPowerRange = {1, 255}; // tb_min
inline constexpr IntRange SysAmpRange = {6, 255};   // tb_samp
inline constexpr double LevelPercentMin = 1;        // power editors
inline constexpr double LevelPercentMax = 100;
inline constexpr double LevelSecondsMin = 0;                     // time editors
inline constexpr IntRange FamilyCPwmRange = {2, 255};            // rztr3
inline constexpr IntRange FamilyCProtectionTimeRange = {0, 255}; // rztr2

// The values the editors end up holding when these values are shown: every value outside an
// editor's range is limited to the nearer end. A later apply stores the limited value.
EditorValues LimitToEditorRanges(EditorValues values, const FamilyViewSettings& view);
FamilyCValues LimitToEditorRanges(FamilyCValues values);

} // namespace servo::params
