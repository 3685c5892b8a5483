#pragma once

// Clocks and summaries of the benchmark harness.

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

namespace servo::bench {

// Nanoseconds on one of the system's clocks.
inline std::int64_t ClockNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
inline std::int64_t WallNs() {
    return ClockNs(CLOCK_MONOTONIC);
}
inline std::int64_t ThreadCpuNs() {
    return ClockNs(CLOCK_THREAD_CPUTIME_ID);
}
inline std::int64_t ProcessCpuNs() {
    return ClockNs(CLOCK_PROCESS_CPUTIME_ID);
}

// Sleeps until `deadlineNs` on the monotonic clock (no drift from being woken early).
inline void SleepUntilNs(std::int64_t deadlineNs) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadlineNs / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(deadlineNs % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}
inline void SleepNs(std::int64_t ns) {
    SleepUntilNs(WallNs() + ns);
}

// Returns at `deadlineNs` on the monotonic clock (as far as the scheduler lets it): sleeps
// until shortly before, then watches the clock. A plain sleep wakes tens of microseconds
// late, which over thousands of simulated transfers would be counted against the program.
inline void WaitUntilNs(std::int64_t deadlineNs) {
    constexpr std::int64_t SpinNs = 150'000;
    if (deadlineNs - WallNs() > SpinNs)
        SleepUntilNs(deadlineNs - SpinNs);
    while (WallNs() < deadlineNs) {
    }
}
inline void WaitNs(std::int64_t ns) {
    WaitUntilNs(WallNs() + ns);
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

inline double Min(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

inline double Max(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

} // namespace servo::bench
