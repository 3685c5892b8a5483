/*
 * Maps between the three mutually exclusive signal-mode boxes and one SignalMode, and rescales the
 * travel when the mode changes. ChangeSignalMode reads the old mode with SignalModeOf and rewrites
 * the boxes with SetSignalMode. Only for families whose FamilyEditors mark travel as following the
 * mode does it undo the old mode's scaling and apply the new one's through ScaledTravel.
 */
#include "params/SignalMode.h"

#include "params/Conversions.h"
#include "params/FamilyEditors.h"
#include "params/ViewSettings.h"

#include <algorithm>

namespace servo::params {

TravelFactors TravelFactorsOf(SignalMode mode) {
    switch (mode) {
    case SignalMode::FutabaSr:
        return FutabaSrTravel;
    case SignalMode::SanwaSr:
    case SignalMode::FutabaUr:
        return LowPulseTravel;
    case SignalMode::Standard:
        break;
    }
    return {1.0, 1.0};
}

bool OffersSignalMode(ServoFamily family, SignalMode mode) {
    const FamilyEditors* editors = FamilyEditorsFor(family);
    // Modes are offered by position: a family with signalModes 2 offers Standard and FutabaSr
    // only, and a family without editors offers none.
    return editors && static_cast<int>(mode) < editors->signalModes;
}

SignalMode SignalModeOf(const EditorValues& values) {
    // The boxes are checked in priority order, so boxes left checked together still yield one
    // mode.
    if (values.futabaSR)
        return SignalMode::FutabaSr;
    if (values.sanwaSR)
        return SignalMode::SanwaSr;
    if (values.futabaUR)
        return SignalMode::FutabaUr;
    return SignalMode::Standard;
}

void SetSignalMode(EditorValues& values, SignalMode mode) {
    values.futabaSR = mode == SignalMode::FutabaSr;
    values.sanwaSR = mode == SignalMode::SanwaSr;
    values.futabaUR = mode == SignalMode::FutabaUr;
}

int ScaledTravel(int travel, double factor, ServoFamily family) {
    const IntRange range = ViewSettingsFor(family)->travel;
    // For example, FamilyA travel 100 entering SANWA SR gives 100 × 100/247 = 40.49, rounded to
    // 40. Leaving again gives 40 × 2.47 = 98.8, rounded to 99, so a round trip may not restore the
    // value.
    return std::clamp(RoundHalfEven(travel * factor), range.min, range.max);
}

SignalModeChange ChangeSignalMode(EditorValues& values, SignalMode mode, ServoFamily family) {
    const SignalMode old = SignalModeOf(values);
    if (old == mode)
        return SignalModeChange::Unchanged;
    SetSignalMode(values, mode);
    const FamilyEditors* editors = FamilyEditorsFor(family);
    if (!editors || !editors->travelFollowsSignalMode)
        return SignalModeChange::TravelKept;
    int travel = values.travelLeft;
    // These are two separately rounded steps, leave then enter. FutabaSr to SanwaSr with travel 60
    // gives 120, then 120 × 100/247 = 48.58, so 49. Only the left travel is read, and both sides
    // receive the result.
    if (old != SignalMode::Standard)
        travel = ScaledTravel(travel, TravelFactorsOf(old).leave, family);
    if (mode != SignalMode::Standard)
        travel = ScaledTravel(travel, TravelFactorsOf(mode).enter, family);
    values.travelLeft = values.travelRight = travel;
    return SignalModeChange::TravelRescaled;
}

} // namespace servo::params
