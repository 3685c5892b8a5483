/*
 * Handles the command-line steps that can end the program before a window opens: spotting requests
 * for help or version in the raw arguments, answering them through QCommandLineParser, and
 * checking for a display. On Unix other than macOS and Android, MissingDisplay works out which Qt
 * platforms would be tried and whether any of them has its display variable or needs none.
 * ReportMissingDisplay turns a missing display into a message on stderr and exit status 1.
 */
#include "app/CommandLine.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace servo::app {

// Scanning starts after argv[0], and the first match answers true. A name starting with "--" also
// matches with "=value" appended ("--version=x" matches), but "-v=x" does not.
bool AsksForTerminalAnswer(int argc, char** argv, std::initializer_list<std::string_view> more) {
    static constexpr std::string_view Standard[] = {"--help", "-h", "-?", "--help-all", "--version", "-v"};
    auto matches = [](std::string_view argument, std::string_view name) {
        return argument == name || (name.starts_with("--") && argument.starts_with(std::string(name) + "="));
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        for (std::string_view name : Standard)
            if (matches(argument, name))
                return true;
        for (std::string_view name : more)
            if (matches(argument, name))
                return true;
    }
    return false;
}

// The options are added before parse so the parser knows them. Version is checked before help, and
// both before the parse result, so "--help --bogus" still prints help. The result is 0 when
// answered, 2 on a parse error, and nullopt to go on.
std::optional<int> AnswerHelpOrVersion(QCommandLineParser& parser, const QStringList& arguments) {
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QFileInfo(arguments.value(0)).fileName()), ProgramVersionNumber);
        return 0;
    }
    if (parser.isSet(help) || parser.isSet("help-all")) {
        QString text = parser.helpText();
        const QString program = arguments.value(0);
        // An empty program name is skipped because it would match at position 0. Only the first
        // occurrence of the full path is shortened to its file name.
        const qsizetype at = program.isEmpty() ? -1 : text.indexOf(program);
        if (at >= 0)
            text.replace(at, program.size(), QFileInfo(program).fileName());
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (!parsed) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    return std::nullopt;
}

std::string ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give "", so callers treat them alike.
    return value ? value : "";
}

std::optional<std::string> MissingDisplay(int argc, char** argv, EnvironmentLookup environment) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    std::string platform = environment("QT_QPA_PLATFORM");
    // The loop stops before the last argument because each option needs a following value. The
    // last "-platform" given overrides QT_QPA_PLATFORM.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform")
            platform = argv[i + 1];
        if (argument == "-display" || argument == "--display")
            return std::nullopt; // an X display named on the command line
    }
    const bool x11 = !environment("DISPLAY").empty();
    const bool wayland = !environment("WAYLAND_DISPLAY").empty();
    // The platforms Qt tries, in order ("wayland;xcb"), each with its options after a colon.
    std::vector<std::string> names;
    // Using <= means an empty platform yields one empty name, as does a trailing ';'. For example,
    // "wayland;xcb:opt" gives "wayland" and "xcb".
    for (std::size_t start = 0; start <= platform.size();) {
        const std::size_t end = std::min(platform.find(';', start), platform.size());
        std::string name = platform.substr(start, end - start);
        names.push_back(name.substr(0, name.find(':')));
        start = end + 1;
    }
    // The first name whose display is present, or that needs none, accepts. An empty name takes
    // either variable, while "xcb" needs DISPLAY. For example, QT_QPA_PLATFORM="wayland" with only
    // DISPLAY set tries every name and returns the reason.
    for (const std::string& name : names) {
        if (name.empty() || name == "xcb") {
            if (x11 || (name.empty() && wayland))
                return std::nullopt;
        } else if (name.starts_with("wayland")) {
            if (wayland)
                return std::nullopt;
        } else {
            return std::nullopt; // a platform that needs no display, or one Qt reports itself
        }
    }
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
#else
    (void)argc;
    (void)argv;
    (void)environment;
    return std::nullopt;
#endif
}

// The reason goes into one stderr line, and the returned 1 serves as the exit status.
int ReportMissingDisplay(const char* program, const std::string& reason) {
    std::fprintf(stderr,
                 "%s: no display (%s): the window needs a graphical session. For a terminal, use "
                 "servo-programmer-cli.\n",
                 program, reason.c_str());
    return 1;
}

} // namespace servo::app
