// The tool's window with a simulated adapter plugged in, to try it without hardware.
//
//   servo-programmer-demo [--no-adapter] [--screenshot FILE [--after MS]]
//
// --screenshot renders the main window into a PNG file after MS milliseconds (default 1500)
// and quits; the README's screenshots are made this way.

#include "app/ProgramWindows.h"
#include "app/QtPlatform.h"
#include "app/SafeApplication.h"
#include "sim/SimDevice.h"

#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char** argv) {
    servo::app::SafeApplication app(argc, argv);
    servo::app::SetUpApplication(app);

    QCommandLineParser options;
    options.setApplicationDescription("Servo programmer with a simulated adapter");
    options.addHelpOption();
    QCommandLineOption noAdapter("no-adapter", "Start without the simulated adapter plugged in.");
    QCommandLineOption screenshot("screenshot", "Save a PNG of the window and quit.", "file");
    QCommandLineOption after("after", "Milliseconds to wait before the screenshot.", "ms", "1500");
    options.addOptions({noAdapter, screenshot, after});
    options.process(app);

    servo::sim::SimAdapter adapter;
    servo::sim::SimEnumerator enumerator(adapter);
    if (!options.isSet(noAdapter))
        adapter.Plug();

    servo::app::QtPlatform platform;
    servo::app::ProgramWindows windows(enumerator, platform);
    platform.SetDialogs(windows.form1.dlgOpen1, windows.form1.dlgSave1);
    windows.form1.show();
    windows.form1.StartDeviceWatch();

    if (options.isSet(screenshot)) {
        const QString file = options.value(screenshot);
        QTimer::singleShot(options.value(after).toInt(), &app, [&] {
            windows.form1.grab().save(file, "PNG");
            app.quit();
        });
    }
    return app.exec();
}
