// The tool's window with a simulated adapter plugged in, to try it without hardware.
//
//   servo-programmer-demo [--family A|B|C|D|E|none] [--no-adapter] [--screenshot FILE [--after MS]]
//   servo-programmer-demo --make-firmware FILE [--image HEX]
//   servo-programmer-demo --help | --version
//
// The window's title and status line say that the adapter is simulated; a button on the bottom
// banner (Alt+P) plugs the simulated adapter in and out.
// --family chooses the servo in the simulated adapter (default A; none: no servo). The servo's
// simulated boot loader takes firmware files made with --make-firmware, which writes a small
// encrypted firmware file and quits; with --image it wraps the records of an Intel HEX file
// (a compiled program's) instead.
// --screenshot renders the main window into a PNG file after MS milliseconds (default 1500)
// and quits; the README's screenshots are made this way.
// --make-firmware, --help and --version need no display. The demo takes no single-copy lock:
// its adapter is its own.

#include "app/CommandLine.h"
#include "app/DemoMarking.h"
#include "app/ProgramWindows.h"
#include "app/QtPlatform.h"
#include "app/ReportTrace.h"
#include "app/SafeApplication.h"
#include "cipher/FileBytes.h"
#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "files/AtomicWrite.h"
#include "firmware/FirmwareCheck.h"
#include "firmware/FirmwareLines.h"
#include "sim/DemoFirmware.h"
#include "sim/SimBootLoader.h"
#include "sim/SimDevice.h"
#include "sim/SimServo.h"

#include <QCommandLineParser>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace {

// The firmware text to write: the small built-in image, or the records of an Intel HEX file
// around the demo's header and erase record, checked as the update checks a file.
std::optional<std::string> FirmwareTextFor(const std::string& imagePath) {
    if (imagePath.empty())
        return servo::sim::DemoFirmwareText();
    std::ifstream in(servo::cipher::PathFromUtf8(imagePath), std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Cannot read %s: %s\n", imagePath.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    const std::string hex{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::fprintf(stderr, "Cannot read %s.\n", imagePath.c_str());
        return std::nullopt;
    }
    std::string text = servo::sim::FirmwareTextAround(hex);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const servo::firmware::SplitText split = servo::firmware::SplitFirmwareText(bytes);
    if (const auto problem = servo::firmware::CheckFirmwareText(split.lines, split.nulBeforeMoreText)) {
        std::fprintf(stderr,
                     "%s does not make a firmware file the update takes (its records start at line 2 of "
                     "the firmware text): %s\n",
                     imagePath.c_str(), problem->what.c_str());
        return std::nullopt;
    }
    return text;
}

// Writes an encrypted firmware file for the simulated boot loader.
int MakeFirmwareFile(const std::string& path, const std::string& imagePath) {
    const std::optional<std::string> text = FirmwareTextFor(imagePath);
    if (!text)
        return 1;
    servo::app::QtPlatform platform;
    servo::cipher::TXAes aes(platform);
    const std::vector<std::uint8_t> file = aes.EncryptBufferToFileFormat(
        std::vector<std::uint8_t>(text->begin(), text->end()), servo::cipher::FirmwareKey());
    const std::string error = servo::files::WriteFileAtomically(servo::cipher::PathFromUtf8(path), file);
    if (!error.empty()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("Wrote %s\n", path.c_str());
    return 0;
}

constexpr const char* Description =
    "The servo programming tool's window with a simulated adapter, to try the tool without\n"
    "hardware. Behind the simulated servo sits a simulated boot loader, which takes the firmware\n"
    "files that --make-firmware writes.";

struct DemoOptions {
    QCommandLineOption noAdapter{"no-adapter", "Start without the simulated adapter plugged in."};
    QCommandLineOption family{"family", "The servo in the adapter: A, B, C, D, E or none (default A).",
                              "family", "A"};
    QCommandLineOption screenshot{"screenshot", "Save a PNG of the window to <file> and quit.", "file"};
    QCommandLineOption after{"after", "Milliseconds to wait before the screenshot (default 1500).", "ms",
                             "1500"};
    QCommandLineOption makeFirmware{"make-firmware",
                                    "Write a small firmware file for the simulated boot loader to <file> and "
                                    "quit.",
                                    "file"};
    QCommandLineOption image{"image",
                             "With --make-firmware: wrap the records of the Intel HEX file <hex> (objcopy -O "
                             "ihex of a program, for instance) instead of the small built-in image.",
                             "hex"};

    void AddTo(QCommandLineParser& parser) const {
        parser.setApplicationDescription(Description);
        parser.addOptions({noAdapter, family, screenshot, after, makeFirmware, image});
    }
};

// --help, --version and --make-firmware, answered in the terminal.
int AnswerInTerminal(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    const DemoOptions options;
    QCommandLineParser parser;
    options.AddTo(parser);
    if (const std::optional<int> answered = servo::app::AnswerHelpOrVersion(parser, core.arguments()))
        return *answered;
    return MakeFirmwareFile(parser.value(options.makeFirmware).toStdString(),
                            parser.value(options.image).toStdString());
}

} // namespace

int main(int argc, char** argv) {
    if (servo::app::AsksForTerminalAnswer(argc, argv, {"--make-firmware"}))
        return AnswerInTerminal(argc, argv);
    if (const auto missing = servo::app::MissingDisplay(argc, argv, servo::app::ProcessEnvironment))
        return servo::app::ReportMissingDisplay("servo-programmer-demo", *missing);

    servo::app::SafeApplication app(argc, argv);
    servo::app::SetUpApplication(app);

    const DemoOptions demo;
    const QCommandLineOption& noAdapter = demo.noAdapter;
    const QCommandLineOption& family = demo.family;
    const QCommandLineOption& screenshot = demo.screenshot;
    const QCommandLineOption& after = demo.after;
    QCommandLineParser options;
    demo.AddTo(options);
    options.addHelpOption();
    options.addVersionOption();
    options.process(app);

    servo::app::QtPlatform platform;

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
    servo::sim::SimBootLoader bootLoader;
    adapter.AddPeer(&bootLoader);
    if (!options.isSet(noAdapter))
        adapter.Plug();

    servo::app::TracingEnumerator traced(enumerator);
    servo::app::ProgramWindows windows(traced, platform);
    platform.SetDialogs(windows.form1.dlgOpen1, windows.form1.dlgSave1);
    servo::app::MarkAsDemo(windows.form1, adapter);
    windows.form1.show();
    windows.form1.KeepAnsweringDuringCommands();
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
