/*
 * Turns the argument list into Options and produces the help and version texts. ParseCommandLine
 * scans the arguments once, taking options wherever they stand and collecting every other argument
 * as a word; the first word names the command and the rest become its arguments. A table of
 * command names gives each command's allowed argument count. Later checks tie options to the
 * commands that use them and test each set assignment against the settings. Any failure returns no
 * options and a usage message that ends by pointing to --help.
 */
#include "cli/CommandLine.h"

#include "cli/Settings.h"

#include <array>
#include <utility>

#ifndef SERVO_VERSION
#define SERVO_VERSION "0.0.0"
#endif

namespace servo::cli {

namespace {

// One row of the command table: the word that selects the command, and the range of word arguments
// it accepts.
struct CommandName {
    const char* name;
    Command command;
    int minArguments;
    int maxArguments; // -1: any number
};

// Lookup scans every row, so the order does not matter while the names stay distinct; only set
// takes an open count.
constexpr std::array<CommandName, 9> Commands = {{
    {"list", Command::List, 0, 0},
    {"info", Command::Info, 0, 0},
    {"read", Command::Read, 0, 0},
    {"write", Command::Write, 1, 1},
    {"set", Command::Set, 1, -1},
    {"default", Command::Default, 0, 0},
    {"import", Command::Import, 1, 1},
    {"flash", Command::Flash, 1, 1},
    {"check", Command::Check, 1, 1},
}};

// An absent options value is how callers detect failure. The text names the program and is
// followed by a line pointing to --help.
ParsedCommandLine Usage(const std::string& error) {
    return {std::nullopt, std::string(ProgramName) + ": " + error + "\nTry '" + ProgramName + " --help'."};
}

// Accepts "none" (no servo), "absent" (no adapter) and any family letter that FamilyFromLetter
// knows.
bool ValidSim(const std::string& value) {
    return value == "none" || value == "absent" || FamilyFromLetter(value).has_value();
}

} // namespace

// These are the commands that change the servo; list, info, read and check fall to the default.
bool ChangesServo(Command command) {
    switch (command) {
    case Command::Write:
    case Command::Set:
    case Command::Default:
    case Command::Import:
    case Command::Flash:
        return true;
    default:
        return false;
    }
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> words;
    // Set by a lone "--": every later argument is a word, even one that starts with '-'.
    bool onlyWords = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // An empty argument and a lone "-" are words, not options.
        if (onlyWords || arg.empty() || arg[0] != '-' || arg == "-") {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyWords = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        // Only long options split at '='. So "-o=x" stays whole and is rejected as an unknown
        // option.
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        // Takes the inline value, or else consumes the next argument whatever it looks like, so
        // "-o --json" sets the output to "--json". Fails only at the end of the list.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        // Flags take no value: "--yes=1" is refused, and the message names "--yes" because arg was
        // cut at the '='.
        auto flag = [&](bool& out) {
            if (inlineValue)
                return false;
            out = true;
            return true;
        };
        std::string text;
        if (arg == "-h" || arg == "--help") {
            if (!flag(options.help))
                return Usage("option '" + arg + "' takes no value");
        } else if (arg == "-V" || arg == "--version") {
            if (!flag(options.version))
                return Usage("option '" + arg + "' takes no value");
        } else if (arg == "-y" || arg == "--yes") {
            if (!flag(options.yes))
                return Usage("option '" + arg + "' takes no value");
        } else if (arg == "--force") {
            if (!flag(options.force))
                return Usage("option '" + arg + "' takes no value");
        } else if (arg == "--json") {
            if (!flag(options.json))
                return Usage("option '" + arg + "' takes no value");
        } else if (arg == "--trace") {
            if (!flag(options.trace))
                return Usage("option '" + arg + "' takes no value");
        } else if (arg == "-o" || arg == "--output") {
            if (!value(text))
                return Usage("option '" + arg + "' needs a file name");
            // A repeated option keeps its last value.
            options.output = text;
        } else if (arg == "--sim") {
            if (!value(text))
                return Usage("option '--sim' needs a family: A, B, C, D, E, none or absent");
            // The family is checked here, so a bad one fails before any hardware or simulator is
            // touched.
            if (!ValidSim(text))
                return Usage("unknown simulated family '" + text + "': use A, B, C, D, E, none or absent");
            options.sim = text;
        } else if (arg == "--sim-save") {
            if (!value(text))
                return Usage("option '--sim-save' needs a folder");
            options.simSave = text;
        } else {
            return Usage("unknown option '" + arg + "'");
        }
    }
    // Help and version skip every check below, so "--help foo" still prints the help.
    if (options.help || options.version)
        return {options, {}};
    if (words.empty())
        return Usage("no command given");

    const CommandName* found = nullptr;
    for (const CommandName& c : Commands)
        if (words.front() == c.name)
            found = &c;
    if (!found)
        return Usage("unknown command '" + words.front() + "'");
    options.command = found->command;
    // Options may stand before, between or after the words; only the order of the words matters.
    options.arguments.assign(words.begin() + 1, words.end());
    const int count = static_cast<int>(options.arguments.size());
    // write, import, flash and check need at least one argument, hence "a file name"; set names
    // its own form.
    if (count < found->minArguments)
        return Usage(std::string("'") + found->name + "' needs " +
                     (found->command == Command::Set ? "at least one NAME=VALUE" : "a file name"));
    // A negative maximum, which only set has, means there is no upper limit.
    if (found->maxArguments >= 0 && count > found->maxArguments)
        return Usage(std::string("too many arguments for '") + found->name + "'");
    // Options tied to one command are refused with any other command.
    if (options.output && options.command != Command::Read)
        return Usage("-o is an option of 'read' only");
    if (options.json && options.command != Command::Read)
        return Usage("--json is an option of 'read' only");
    if (options.force && options.command != Command::Write && options.command != Command::Flash)
        return Usage("--force is an option of 'write' and 'flash' only");
    if (options.simSave && !options.sim)
        return Usage("--sim-save needs --sim");
    // Every assignment is checked before any command runs. Each one splits at its first '=':
    // "a=b=c" gives the name "a" and the value "b=c", and "=5" is refused for its empty name,
    // while an empty value is left to IsPossibleValue.
    if (options.command == Command::Set) {
        for (const std::string& assignment : options.arguments) {
            const auto eq = assignment.find('=');
            if (eq == std::string::npos || eq == 0)
                return Usage("'" + assignment + "' is not NAME=VALUE");
            const Setting* setting = FindSetting(assignment.substr(0, eq));
            if (!setting)
                return Usage("unknown setting '" + assignment.substr(0, eq) + "'");
            if (!IsPossibleValue(*setting, assignment.substr(eq + 1)))
                return Usage("'" + assignment.substr(eq + 1) + "' is not a value of " +
                             std::string(setting->name));
        }
    }
    return {options, {}};
}

// One line: the program name, a space and the version.
std::string VersionText() {
    return std::string(ProgramName) + " " + SERVO_VERSION + "\n";
}

// The table from SettingsTableText sits between two fixed raw-string blocks.
std::string HelpText() {
    std::string text =
        std::string("Usage: ") + ProgramName + " [OPTION]... COMMAND [ARGUMENT]...\n" +
        R"(Program digital RC servos through their USB programming adapter from the command line:
every command of the Servo Programmer window, scriptable, with settings as readable text.

Each command that uses the adapter takes it, prepares it and waits up to 2 seconds for the
servo on it to be identified. Log lines (the window's texts) and messages go to standard
error, data to standard output.

Commands:
  list                 list the adapters found: path, product and vendor names
  info                 the servo's family, name, manufacture date and firmware version
  read                 the servo's settings, as NAME=VALUE lines, or as JSON with --json;
                       with -o FILE, a parameter file (.svo) or, for .json or --json, JSON
  write FILE           the Write of the window with the values of FILE (.svo or .json)
                       laid over the servo's current block: only the settings the editors
                       own change, every other byte stays as the servo holds it
  set NAME=VALUE...    read, change the named settings, write; prints every value that
                       changed; numbers are limited to the range, then snapped to the value
                       the servo stores
  default              restore the servo's default parameters
  import DUMP.svc      write the block of a service dump (the window's Write with Shift)
  flash FILE.sfw       update the servo's firmware; the file is checked first, before
                       anything is sent; needs no identified servo; shows the file's,
                       the servo's and the boot loader's summary and asks before
                       anything is erased
  check FILE.sfw       decrypt and check a firmware file, without an adapter

Options:
  -o, --output=FILE    read: write the settings to FILE (.svo, or .json)
      --json           read: JSON instead of NAME=VALUE lines
  -y, --yes            change the servo without asking; without it, a command that
                       changes the servo asks on the terminal, and refuses when standard
                       input is not a terminal
      --force          write: write a parameter file that holds another servo's name;
                       flash: flash a file whose model code is not the boot
                       loader's (without it, either is refused; --yes does not do this)
      --sim=FAMILY     use the simulated adapter, servo and boot loader instead of the
                       hardware: FAMILY is A, B, C, D, E, none (no servo) or absent (no
                       adapter); their state lasts one run
      --sim-save=DIR   with --sim: at the end, write the simulated servo's block to
                       DIR/servo-block.bin and the boot loader's flash to DIR/boot-flash.bin
      --trace          print every report to and from the adapter on standard error
  -h, --help           show this help and exit
  -V, --version        show the version and exit

Settings (NAME [unit], then each family's range):
)" + SettingsTableText() +
        R"(
Percent and seconds are printed with three decimals, each the exact value of what the
servo stores. FamilyA stores the level settings only while overload_protection is true.
FamilyE servos show their identity only.

JSON:
  {"format": 1, "family": "A", "identity": {"name", "manufactured", "firmware"},
  "settings": {...}}, keys in a fixed order; write refuses a file whose family is not the
  servo's, or with a setting unknown, missing or out of range.

Exit status:
  0    done
  1    the operation failed or was declined (its log line on standard error)
  2    usage: a bad command line, or no --yes with standard input not a terminal
  3    no adapter, or it cannot be opened
  4    no servo identified
  5    another instance holds the adapter

Examples:
  servo-programmer-cli read --json -o plane1.json
  servo-programmer-cli --yes write plane1.json
  servo-programmer-cli set travel=180 sensitivity=high
  servo-programmer-cli check update.sfw && servo-programmer-cli flash update.sfw
  servo-programmer-cli --sim A read
)";
    return text;
}

} // namespace servo::cli
