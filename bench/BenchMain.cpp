// servo-bench: the tool's figures against the physical limits, each a ratio to a reference
// measured in the same run. See docs/PERFORMANCE.md; scripts/bench.sh builds and runs it.
//
//   servo-bench [--only update,cli,idle,startup,cipher] [--quick]
//               [--update-runs N] [--latency-runs N] [--idle-seconds S] [--startup-runs N]
//               [--cipher-repetitions N]
//
// --quick: fewer runs and a 5 s idle period, to try the harness; not for the figures.

#include "CipherBench.h"
#include "CliFlashBench.h"
#include "Measure.h"
#include "Report.h"
#include "SystemBench.h"
#include "UpdateBench.h"
#include "app/ProgramWindows.h"
#include "app/SafeApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Defaults of every figure. Each field is overwritten only by the options Parse meets, in their
// order on the command line.
struct Options {
    std::set<std::string> figures = {"update", "cli", "idle", "startup", "cipher"};
    servo::bench::UpdateOptions update;
    servo::bench::CliFlashOptions cli;
    servo::bench::SystemOptions system;
    servo::bench::CipherOptions cipher;
    // Set only by --cipher-child, with which RunCipherBench starts this same program again to
    // measure in a process of its own.
    bool cipherChild = false;
};

// Splits at commas, so "update,cli" gives {"update", "cli"}. "a,,b" also holds an empty name, and
// a name that no figure matches selects nothing.
std::set<std::string> SplitList(const std::string& list) {
    std::set<std::string> items;
    std::istringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ','))
        items.insert(item);
    return items;
}

// Options apply left to right, so "--quick --update-runs 7" keeps 7 zero-latency runs while
// "--update-runs 7 --quick" ends with 2. A value option given last, without its value, falls
// through to the unknown-option branch. A value that is not a number reads as 0 through atoi/atof.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--cipher-child")
            options.cipherChild = true;
        else if (arg == "--quick") {
            options.update.zeroLatencyRuns = 2;
            options.update.latencyRuns = 1;
            options.cli.zeroLatencyRuns = 2;
            options.cli.latencyRuns = 1;
            options.system.idleSeconds = 5;
            options.system.startupRuns = 3;
            options.cipher.repetitions = 5;
        } else if (arg == "--only" && hasValue)
            options.figures = SplitList(argv[++i]);
        else if (arg == "--update-runs" && hasValue)
            options.update.zeroLatencyRuns = options.cli.zeroLatencyRuns = std::atoi(argv[++i]);
        else if (arg == "--latency-runs" && hasValue)
            options.update.latencyRuns = options.cli.latencyRuns = std::atoi(argv[++i]);
        else if (arg == "--idle-seconds" && hasValue)
            options.system.idleSeconds = std::atof(argv[++i]);
        else if (arg == "--startup-runs" && hasValue)
            options.system.startupRuns = std::atoi(argv[++i]);
        else if (arg == "--cipher-repetitions" && hasValue)
            options.cipher.repetitions = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// Returns the first line starting with `prefix` (rfind at position 0 is a starts-with test). It
// returns an empty string when no line matches or the file cannot be opened.
std::string FirstLineWith(const char* path, const char* prefix) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintMachine() {
    char date[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M %Z", std::localtime(&now));
    // A line such as "model name\t: Some CPU" loses everything up to and including ": ", hence
    // colon + 2.
    std::string cpu = FirstLineWith("/proc/cpuinfo", "model name");
    if (const auto colon = cpu.find(':'); colon != std::string::npos)
        cpu = cpu.substr(colon + 2);
    // QT_QPA_PLATFORM is read after main has set it when absent, so it is not null here.
    std::printf("date: %s\nprocessors online: %ld\ncpu: %s\nload average at start: %s\nQt platform: %s\n\n",
                date, sysconf(_SC_NPROCESSORS_ONLN), cpu.c_str(), LoadAverage().c_str(),
                std::getenv("QT_QPA_PLATFORM"));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options))
        return 2;
    // The child returns before the environment, timer slack and machine header are set up, so its
    // standard output holds only the lines CipherChild prints.
    if (options.cipherChild)
        return servo::bench::CipherChild(options.cipher);

    // Set only when absent, so a platform chosen by the caller is kept; every child started later
    // inherits it.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1); // for the window programs too
    // The simulator models transfer times by sleeping; without this a sleep of 1 ms may run
    // 50 us over (the default timer slack), which is the model's error, not the tool's.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    PrintMachine();

    servo::bench::Report report;
    // The application object lives only for this block, so the figures after it run without one.
    if (options.figures.count("update") != 0) {
        servo::app::SafeApplication app(argc, argv);
        servo::app::SetUpApplication(app);
        servo::bench::RunUpdateBench(options.update, report);
    }
    // The figures run in this fixed order whatever their order in --only.
    if (options.figures.count("cli") != 0)
        servo::bench::RunCliFlashBench(options.cli, report);
    if (options.figures.count("cipher") != 0)
        servo::bench::RunCipherBench(options.cipher, report);
    if (options.figures.count("startup") != 0)
        servo::bench::RunStartupBench(options.system, report);
    if (options.figures.count("idle") != 0)
        servo::bench::RunIdleBench(options.system, report);

    report.Print();
    // Printed after the table so it can be set against the load average printed at the start.
    std::printf("\nload average at end: %s\n", LoadAverage().c_str());
    return 0;
}
