/*
 * Places rectangles by clamping each axis on its own. PlaceWindow fits the whole window into the
 * available area. HandleInReach and PullIntoReach work on the handle's screen position, which is
 * the window corner plus the handle offset, and need only a partial overlap of up to ReachSide
 * pixels on each axis. For non-negative sizes, PullIntoReach clamps that position into the range
 * that ReachRange gives, so its result passes HandleInReach for the same handle and area.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

namespace servo::app {

namespace {

// The start of a span of `length` placed at `start` within [areaStart, areaStart + areaLength).
int FitSpan(int start, int length, int areaStart, int areaLength) {
    // A span at least as long as the area cannot fit, so it is pinned to the area start. This is
    // tested first because the upper bound below would otherwise fall under the lower one, which
    // std::clamp does not allow.
    if (length >= areaLength)
        return areaStart;
    // Example: start 900, length 300, area 0..1024 gives an upper bound of 724, so the result is
    // 724.
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// The range of starts at which a span of `length` overlaps the area by at least `needed`.
struct Range {
    int low;
    int high;
};
Range ReachRange(int length, int areaStart, int areaLength) {
    // Example: handle width 200, area left 0 and width 1000, needed 40, gives the range -160..960.
    // At -160 only the handle's last 40 pixels are inside.
    const int needed = std::min({ReachSide, length, areaLength});
    return {areaStart + needed - length, areaStart + areaLength - needed};
}

int Overlap(int start, int length, int areaStart, int areaLength) {
    // Negative when the spans are apart, by the width of the gap, so a handle wholly outside the
    // area never passes.
    return std::min(start + length, areaStart + areaLength) - std::max(start, areaStart);
}

} // namespace

ScreenPoint PlaceWindow(const ScreenRect& window, const ScreenRect& available) {
    return {FitSpan(window.left, window.width, available.left, available.width),
            FitSpan(window.top, window.height, available.top, available.height)};
}

bool HandleInReach(const ScreenRect& window, const ScreenRect& handle, const ScreenRect& available) {
    const int left = window.left + handle.left;
    const int top = window.top + handle.top;
    // Each axis uses the same minimum as ReachRange, so this test and PullIntoReach agree.
    return Overlap(left, handle.width, available.left, available.width) >=
               std::min({ReachSide, handle.width, available.width}) &&
           Overlap(top, handle.height, available.top, available.height) >=
               std::min({ReachSide, handle.height, available.height});
}

ScreenPoint PullIntoReach(const ScreenRect& window, const ScreenRect& handle, const ScreenRect& available) {
    const Range across = ReachRange(handle.width, available.left, available.width);
    const Range down = ReachRange(handle.height, available.top, available.height);
    const int left = std::clamp(window.left + handle.left, across.low, across.high);
    const int top = std::clamp(window.top + handle.top, down.low, down.high);
    // Subtracting the handle offset turns the clamped handle position back into a window corner.
    return {left - handle.left, top - handle.top};
}

} // namespace servo::app
