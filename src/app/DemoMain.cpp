// The tool's window with a simulated adapter plugged in, to try it without hardware.
//
//   servo-programmer-demo [--family A|B|C|D|E|none] [--no-adapter] [--screenshot FILE [--after MS]]
//
// --family chooses the servo in the simulated adapter (default A; none: no servo).
// --screenshot renders the main window into a PNG file after MS milliseconds (default 1500)
// and quits; the README's screenshots are made this way.

#include "app/ProgramWindows.h"
#include "app/QtPlatform.h"
#include "app/ReportTrace.h"
#include "app/SafeApplication.h"
#include "sim/SimDevice.h"
#include "sim/SimServo.h"

#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    servo::app::SafeApplication app(argc, argv);
    servo::app::SetUpApplication(app);

    QCommandLineParser options;
    options.setApplicationDescription("Servo programmer with a simulated adapter");
    options.addHelpOption();
    QCommandLineOption noAdapter("no-adapter", "Start without the simulated adapter plugged in.");
    QCommandLineOption family("family", "The servo in the adapter: A, B, C, D, E or none.", "family", "A");
    QCommandLineOption screenshot("screenshot", "Save a PNG of the window and quit.", "file");
    QCommandLineOption after("after", "Milliseconds to wait before the screenshot.", "ms", "1500");
    options.addOptions({noAdapter, family, screenshot, after});
    options.process(app);

    servo::sim::SimAdapter adapter;
    servo::sim::SimEnumerator enumerator(adapter);
    const QString chosen = options.value(family).toUpper();
    const QStringList letters = {"NONE", "A", "B", "C", "D", "E"};
    const int index = letters.indexOf(chosen);
    if (index < 0) {
        fprintf(stderr, "Unknown family '%s': use A, B, C, D, E or none.\n",
                qPrintable(options.value(family)));
        return 2;
    }
    std::unique_ptr<servo::sim::SimServo> servo;
    if (index > 0) {
        using servo::ServoFamily;
        const ServoFamily families[] = {ServoFamily::FamilyNone, ServoFamily::FamilyA, ServoFamily::FamilyB,
                                        ServoFamily::FamilyC,    ServoFamily::FamilyD, ServoFamily::FamilyE};
        servo = std::make_unique<servo::sim::SimServo>(families[index]);
        adapter.AddPeer(servo.get());
    }
    if (!options.isSet(noAdapter))
        adapter.Plug();

    servo::app::QtPlatform platform;
    servo::app::TracingEnumerator traced(enumerator);
    servo::app::ProgramWindows windows(traced, platform);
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
