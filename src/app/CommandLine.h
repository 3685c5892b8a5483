#pragma once

// The command-line options that are answered in the terminal: --help (-h, -?), --version (-v)
// and those a program adds (the demo's --make-firmware). They run before the application
// object exists, so they need no display and open no window.

#include <QCommandLineParser>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace servo::app {

// The tool's version, as --version prints it (the log's first line is "V" and this).
inline constexpr const char* ProgramVersionNumber = "3.0.0";

// Whether any argument is --help, -h, -?, --help-all, --version, -v or one of `more` (given
// with its leading dashes; "--name=value" counts for "--name").
bool AsksForTerminalAnswer(int argc, char** argv, std::initializer_list<std::string_view> more = {});

// Adds --help and --version to `parser`, parses `arguments` (the first is the program) and,
// when either is given, prints its text to standard output and returns the exit code 0. The
// help text names the program by its file name. Prints the parser's error and returns 2 when
// the arguments do not parse; returns nothing otherwise.
std::optional<int> AnswerHelpOrVersion(QCommandLineParser& parser, const QStringList& arguments);

// Why the window could not be shown, checked before the application object exists (which
// would end the process with Qt's own message and an abort): on Linux and the other X11 and
// Wayland systems, a platform of those (the default, "xcb" or "wayland", from -platform or
// QT_QPA_PLATFORM) without DISPLAY or WAYLAND_DISPLAY set. Nothing when a display is there, on
// other systems, and for platforms that need none (offscreen, for one). `environment` looks up
// a variable (empty: not set).
using EnvironmentLookup = std::string (*)(const char* name);
std::optional<std::string> MissingDisplay(int argc, char** argv, EnvironmentLookup environment);
std::string ProcessEnvironment(const char* name);

// The message for a program that cannot show its window, on standard error, and exit status 1.
int ReportMissingDisplay(const char* program, const std::string& reason);

} // namespace servo::app
