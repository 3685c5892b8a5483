#include "app/CommandLine.h"

#include <QFileInfo>
#include <cstdio>
#include <string>

namespace servo::app {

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

} // namespace servo::app
