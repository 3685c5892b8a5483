// The tool's window as the tool starts it (application set-up, both windows, the HID watch),
// over the simulator instead of hidapi, for the start-up and idle figures. Without --adapter
// the simulated adapter stays unplugged, as the demo's --no-adapter; with it, the adapter is
// plugged in with a FamilyA servo, so the presence poll runs. See WindowProbe.h for the
// other options.

#include "Measure.h"
#include "WindowProbe.h"
#include "app/ProgramWindows.h"
#include "app/QtPlatform.h"
#include "app/ReportTrace.h"
#include "app/SafeApplication.h"
#include "link/Protocol.h"
#include "sim/SimDevice.h"
#include "sim/SimServo.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const std::int64_t mainNs = servo::bench::WallNs();
    servo::app::SafeApplication app(argc, argv);
    servo::app::SetUpApplication(app);
    const std::int64_t appNs = servo::bench::WallNs();
    servo::bench::WindowProbe probe(argc, argv, mainNs);

    bool plugged = false;
    for (int i = 1; i < argc; ++i)
        plugged = plugged || std::strcmp(argv[i], "--adapter") == 0;

    servo::sim::SimAdapter adapter;
    servo::sim::SimEnumerator enumerator(adapter);
    servo::sim::SimServo servo(servo::ServoFamily::FamilyA);
    if (plugged) {
        adapter.AddPeer(&servo);
        adapter.Plug();
    }

    servo::app::QtPlatform platform;
    servo::app::TracingEnumerator traced(enumerator);
    servo::app::ProgramWindows windows(traced, platform);
    const std::int64_t windowsNs = servo::bench::WallNs();
    platform.SetDialogs(windows.form1.dlgOpen1, windows.form1.dlgSave1);

    std::size_t reportsAtStart = 0;
    probe.onIdleStart = [&] { reportsAtStart = adapter.received.size(); };
    probe.beforeIdleReport = [&] {
        std::size_t probes = 0;
        for (std::size_t i = reportsAtStart; i < adapter.received.size(); ++i)
            probes += adapter.received[i][1] == servo::link::Cmd::StatusQuery ? 1 : 0;
        std::printf("poll-probes %zu\nservo-present %d\n", probes,
                    windows.form1.Session().Link().ServoPresent ? 1 : 0);
    };
    probe.Watch(windows.form1); // before show(): the first paint may come with it
    windows.form1.show();
    windows.form1.StartDeviceWatch();
    // Where the start-up time goes: the application object and its theme, the windows, show().
    std::printf("app-ns %lld\nwindows-ns %lld\nshown-ns %lld\n", static_cast<long long>(appNs),
                static_cast<long long>(windowsNs), static_cast<long long>(servo::bench::WallNs()));
    return app.exec();
}
