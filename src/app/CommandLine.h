#pragma once

// The command-line options that are answered in the terminal: --help (-h, -?), --version (-v)
// and those a program adds (the demo's --make-firmware). They run before the application
// object exists, so they need no display and open no window.

#include <QCommandLineParser>
#include <QStringList>
#include <initializer_list>
#include <optional>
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

} // namespace servo::app
