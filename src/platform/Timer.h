#pragma once

// A window timer as the handlers see it: enabled or not, and its interval. The tick handler
// is wired by the owner of the timer; code below the window only switches it on and off.

namespace servo {

class Timer {
public:
    virtual ~Timer() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual int Interval() const = 0;
    virtual void SetInterval(int ms) = 0;
};

} // namespace servo
