#pragma once

// The window's event processing while the session waits. Exchanges with the adapter run on the
// window's thread; a read that waits for a reply, a pause, and every report the session sends
// let the event loop run here, so the window repaints, moves and answers the window manager
// throughout a command, the firmware update included. What may run then is the session's rule
// (one thing at a time: events wait, commands are refused) together with the policy set here:
// user input only while a command runs (its buttons are locked then, so a click does nothing
// and never runs later); while a timer's event runs, user input waits for it to end.

#include <functional>

namespace servo::app::pump {

// At most this long between two rounds of event processing while the session works.
inline constexpr int IntervalMs = 20;

struct Policy {
    std::function<bool()> userInputAllowed; // nothing: never
    std::function<void()> beforeEvents;     // run before each round (the window's pending display)
};

// Installs the policy (one window per process); an empty policy stops the processing.
void SetPolicy(Policy policy);

// Processes the pending events when IntervalMs have passed since the last round.
void KeepAnswering();

// Waits `ms` milliseconds, processing events as they come.
void Wait(int ms);

} // namespace servo::app::pump
