// The servo programming tool.

#include "app/CommandLine.h"
#include "app/ProgramWindows.h"
#include "app/QtPlatform.h"
#include "app/ReportTrace.h"
#include "app/SafeApplication.h"
#include "files/InstanceLock.h"
#include "link/HidapiBackend.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

namespace {

// Shown by --help.
constexpr const char* Description =
    "Programming tool for digital RC servos through their USB HID programming adapter: reads,\n"
    "edits and writes a servo's parameters, saves and opens parameter files, and updates its\n"
    "firmware. Opens the main window; one copy runs at a time.";

// --help and --version, answered in the terminal.
int AnswerInTerminal(int argc, char** argv) {
    // A core application rather than a GUI one, so help and version can print without a display.
    QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    // AnswerHelpOrVersion's result becomes the exit status, and 0 when it gives none.
    return servo::app::AnswerHelpOrVersion(parser, core.arguments()).value_or(0);
}

} // namespace

int main(int argc, char** argv) {
    // Tested before the display check, so --help and --version work in a terminal with no display.
    if (servo::app::AsksForTerminalAnswer(argc, argv))
        return AnswerInTerminal(argc, argv);
    // When MissingDisplay reports something, the run ends with ReportMissingDisplay's status
    // before any application object is built.
    if (const auto missing = servo::app::MissingDisplay(argc, argv, servo::app::ProcessEnvironment))
        return servo::app::ReportMissingDisplay("servo-programmer", *missing);

    servo::app::SafeApplication app(argc, argv);
    servo::app::SetUpApplication(app);

    // One copy per user: two would exchange reports with the same adapter, interleaved. Held
    // until the process ends.
    const servo::files::InstanceLock lock(servo::files::InstanceLockPath("servo-programmer"));
    // Another copy holds the lock: the user is told and this copy exits with status 1.
    if (lock.Result() == servo::files::InstanceLock::Outcome::HeldElsewhere) {
        QMessageBox::information(nullptr, "Servo Programmer", "Servo Programmer is already running.");
        return 1;
    }
    // The lock could not be taken at all: the reason goes to stderr and the run carries on without
    // it.
    if (lock.Result() == servo::files::InstanceLock::Outcome::Unavailable)
        std::fprintf(stderr, "servo-programmer: running without the single-copy lock %s: %s\n",
                     lock.Path().string().c_str(), lock.Error().c_str());

    // Any std::exception thrown during setup or the event loop is shown in a dialog, and the exit
    // status is 1.
    try {
        servo::link::HidapiEnumerator hid;
        servo::app::QtPlatform platform;
        // The windows see the adapter only through this tracing wrapper. Because hid is declared
        // first, it is destroyed last, after everything that refers to it.
        servo::app::TracingEnumerator traced(hid);
        servo::app::ProgramWindows windows(traced, platform);
        // Done after the windows exist, because the dialogs belong to form1.
        platform.SetDialogs(windows.form1.dlgOpen1, windows.form1.dlgSave1);
        // A HID start failure is only logged: the window still opens.
        if (!hid.Initialised())
            windows.form1.LogMessage("Error: the HID library could not start: " + hid.InitError());
        windows.form1.show();
        windows.form1.KeepAnsweringDuringCommands();
        windows.form1.StartDeviceWatch();
        return app.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, "Error", QString::fromUtf8(error.what()));
        return 1;
    }
}
