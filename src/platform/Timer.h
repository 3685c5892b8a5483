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

// A timer that only keeps its state: whoever owns it runs the ticks itself (the command line
// between its own pauses, tests by calling the tick handlers).
class StateTimer : public Timer {
public:
    explicit StateTimer(int intervalMs) : interval_(intervalMs) {}
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    int Interval() const override { return interval_; }
    void SetInterval(int ms) override { interval_ = ms; }

private:
    bool enabled_ = false;
    int interval_;
};

} // namespace servo
