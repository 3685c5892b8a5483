/*
 * Reads the child's flags and then either reports the first paint and the resident memory, or
 * measures the process's CPU over an idle period after a warm-up, ending the event loop with 0
 * either way. Watch must be called before show() so the filter sees the first paint. The two
 * callbacks let the program add lines of its own at the idle period's start and end.
 */
#include "WindowProbe.h"

#include "Measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace servo::bench {

WindowProbe::WindowProbe(int argc, char** argv, std::int64_t mainNs) : mainNs_(mainNs) {
    for (int i = 1; i < argc; ++i) {
        // Other arguments are skipped; --idle or --warmup without a following value is ignored,
        // and a value atof cannot read becomes 0, which leaves idle mode off.
        if (std::strcmp(argv[i], "--first-paint") == 0)
            firstPaint_ = true;
        else if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
            idleSeconds_ = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc)
            warmupSeconds_ = std::atof(argv[++i]);
    }
}

void WindowProbe::Watch(QWidget& window) {
    if (firstPaint_)
        window.installEventFilter(this);
    // With the default warm-up of 2 s the idle period starts 2000 ms after Watch.
    if (idleSeconds_ > 0)
        QTimer::singleShot(static_cast<int>(warmupSeconds_ * 1000), this, [this] { StartIdle(); });
}

bool WindowProbe::eventFilter(QObject* watched, QEvent* event) {
    // painted_ keeps later paint events from reporting again.
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // Queued: runs once the whole window has been painted and flushed.
        QMetaObject::invokeMethod(
            this, [this] { FirstPaintDone(); }, Qt::QueuedConnection);
    }
    // The event is passed on unchanged, so the window still paints.
    return QObject::eventFilter(watched, event);
}

void WindowProbe::FirstPaintDone() {
    const std::int64_t now = WallNs();
    std::printf("main-ns %lld\nfirst-paint-ns %lld\n", static_cast<long long>(mainNs_),
                static_cast<long long>(now));
    PrintMemory();
    std::fflush(stdout);
    // Standard output is flushed before quitting so the harness reads every line.
    QCoreApplication::exit(0);
}

void WindowProbe::PrintMemory() {
    // The resident memory by kind, from the kernel's account of this process.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        long kib = 0;
        // Each kernel line is matched against its literal prefix; all other lines are skipped, and
        // the values are printed in the kernel's kB units.
        if (std::sscanf(line, "RssAnon: %ld", &kib) == 1)
            std::printf("rss-anon-kib %ld\n", kib);
        else if (std::sscanf(line, "RssFile: %ld", &kib) == 1)
            std::printf("rss-file-kib %ld\n", kib);
        else if (std::sscanf(line, "RssShmem: %ld", &kib) == 1)
            std::printf("rss-shmem-kib %ld\n", kib);
    }
    std::fclose(status);
}

void WindowProbe::StartIdle() {
    if (onIdleStart)
        onIdleStart();
    idleStartCpu_ = ProcessCpuNs();
    idleStartWall_ = WallNs();
    // Example: --idle 30 gives a timer of 30000 ms.
    QTimer::singleShot(static_cast<int>(idleSeconds_ * 1000), this, [this] { EndIdle(); });
}

void WindowProbe::EndIdle() {
    // The clocks are read before beforeIdleReport, so the lines it prints are not counted in the
    // idle period.
    const std::int64_t cpu = ProcessCpuNs() - idleStartCpu_;
    const std::int64_t wall = WallNs() - idleStartWall_;
    if (beforeIdleReport)
        beforeIdleReport();
    std::printf("idle-cpu-ns %lld\nidle-wall-ns %lld\n", static_cast<long long>(cpu),
                static_cast<long long>(wall));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace servo::bench
