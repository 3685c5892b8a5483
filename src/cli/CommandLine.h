#pragma once

// The command line of servo-programmer-cli: the commands, the options, --help and --version.

#include <optional>
#include <string>
#include <vector>

namespace servo::cli {

// Exit statuses.
enum ExitStatus : int {
    ExitDone = 0,      // done
    ExitFailed = 1,    // the operation failed or was declined (its log line on standard error)
    ExitUsage = 2,     // usage: bad command line, or a confirmation that cannot be asked
    ExitNoAdapter = 3, // no adapter, or it cannot be opened
    ExitNoServo = 4,   // no servo identified
    ExitBusy = 5,      // another instance holds the adapter
};

enum class Command { List, Info, Read, Write, Set, Default, Import, Flash, Check };

// Whether a command changes the servo, and so asks for confirmation.
bool ChangesServo(Command command);

struct Options {
    Command command = Command::List;
    std::vector<std::string> arguments; // FILE, or NAME=VALUE...
    std::optional<std::string> output;  // read -o FILE
    bool json = false;
    bool yes = false;
    bool force = false; // write: another servo's parameter file; flash: another model's firmware
    std::optional<std::string> sim;     // A..E, none, absent
    std::optional<std::string> simSave; // a folder
    bool trace = false;
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    std::optional<Options> options;
    std::string error; // for standard error, with a hint to --help
};

// args: the arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

inline constexpr const char* ProgramName = "servo-programmer-cli";

std::string HelpText();
std::string VersionText();

} // namespace servo::cli
