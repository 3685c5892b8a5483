#pragma once

// What the window programs of the start-up and idle figures report to the harness, one
// "key value" line each on standard output:
//   --first-paint       main-ns, first-paint-ns (monotonic clock), the resident memory by kind
//                       (rss-anon-kib, rss-file-kib, rss-shmem-kib), then the program quits
//   --idle S [--warmup W] after W seconds (default 2) of running, the CPU time of the process
//                         over the next S seconds: idle-cpu-ns, idle-wall-ns
// The harness starts each program as a process of its own and reads its peak memory from
// the operating system.

#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace servo::bench {

class WindowProbe : public QObject {
public:
    // mainNs: the monotonic clock when main() began.
    WindowProbe(int argc, char** argv, std::int64_t mainNs);

    // Watches `window` for its first paint (first-paint mode) and starts the warm-up of the
    // idle period (idle mode); call before show().
    void Watch(QWidget& window);

    // Called when the idle period starts, and at its end before the figures are printed
    // (to print lines of its own).
    std::function<void()> onIdleStart;
    std::function<void()> beforeIdleReport;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FirstPaintDone();
    void PrintMemory();
    void StartIdle();
    void EndIdle();

    std::int64_t mainNs_;
    bool firstPaint_ = false;
    double idleSeconds_ = 0;
    double warmupSeconds_ = 2;
    bool painted_ = false;
    std::int64_t idleStartCpu_ = 0;
    std::int64_t idleStartWall_ = 0;
};

} // namespace servo::bench
