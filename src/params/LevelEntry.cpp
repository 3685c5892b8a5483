#include "params/LevelEntry.h"

#include "params/ViewSettings.h"

#include <algorithm>
#include <cmath>

namespace servo::params {

namespace {

// Values closer than this are one value: far below one count (0.077 s, 0.39 %), far above the
// noise of a value that went through single precision or an editor's decimals.
constexpr double SameValue = 1e-4;

int CountFor(const LevelScale& scale, double value) {
    return StoredCount(scale.Unit(), value);
}

double ValueOf(const LevelScale& scale, int count) {
    return CountValue(scale.Unit(), count);
}

double Limit(const LevelScale& scale, double value) {
    if (std::isnan(value))
        return scale.min;
    return std::clamp(value, scale.min, scale.max);
}

// The count limited to those the range can store, with the value the editor shows for it.
LevelEntry EntryFor(const LevelScale& scale, int count) {
    count = std::clamp(count, CountFor(scale, scale.min), CountFor(scale, scale.max));
    return {count, Limit(scale, ValueOf(scale, count))};
}

} // namespace

LevelScale LevelPowerScale() {
    return {LevelScale::Quantity::PowerPercent, TimeUnit::FamilyA, LevelPercentMin, LevelPercentMax};
}

std::optional<LevelScale> LevelTimeScale(ServoFamily family) {
    const std::optional<FamilyViewSettings> view = ViewSettingsFor(family);
    if (!view)
        return std::nullopt;
    return LevelScale{LevelScale::Quantity::TimeSeconds, view->levelTimeUnit, LevelSecondsMin, view->timeMax};
}

LevelEntry SettleLevelValue(const LevelScale& scale, double typed) {
    if (const std::optional<int> shown = CountShownAs(scale.Unit(), typed))
        if (*shown >= CountFor(scale, scale.min) && *shown <= CountFor(scale, scale.max))
            return EntryFor(scale, *shown);
    return EntryFor(scale, CountFor(scale, Limit(scale, typed)));
}

LevelEntry StepLevelValue(const LevelScale& scale, double current, int steps) {
    const double limited = Limit(scale, current);
    int count = CountFor(scale, limited);
    const double stored = EntryFor(scale, count).value;
    // `current` may lie between two storable values; the one on the step's side is the first step.
    if (steps > 0 && stored > limited + SameValue)
        --count;
    else if (steps < 0 && stored < limited - SameValue)
        ++count;
    return EntryFor(scale, count + steps);
}

std::string LevelValueText(const LevelScale& scale, double value) {
    return CountText(scale.Unit(), CountFor(scale, Limit(scale, value)));
}

} // namespace servo::params
