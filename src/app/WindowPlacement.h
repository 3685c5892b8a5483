#pragma once

// Where the main window goes on the screen, as plain arithmetic on rectangles in screen
// pixels: its place at start-up, and where a drag that left it out of reach pulls it back.
// The window has no title bar; it is moved by its banners, so a banner must stay in reach.

#include <span>

namespace servo::app {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; } // one past the last column
    int bottom() const { return top + height; }
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The top left corner for `window` (its wanted position and size) in the screen's `available`
// area (without panels and docks): the wanted position where the whole window fits; otherwise
// moved just enough to fit. Along a side where the window is larger than the area, it goes to
// the area's top or left edge.
ScreenPoint PlaceWindow(const ScreenRect& window, const ScreenRect& available);

// A drag handle (in window coordinates) is in reach when a square of this side of it, or as
// much of it as the handle and the area have, lies inside the available area.
inline constexpr int ReachSide = 40;

bool HandleInReach(const ScreenRect& window, const ScreenRect& handle, const ScreenRect& available);

// The top left corner nearest to the window's own at which `handle` is in reach.
ScreenPoint PullIntoReach(const ScreenRect& window, const ScreenRect& handle, const ScreenRect& available);

} // namespace servo::app
