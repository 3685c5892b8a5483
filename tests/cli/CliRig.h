#pragma once

// servo-programmer-cli run in the test's process against a simulated adapter the test holds:
// the arguments, what standard input holds and whether it is a terminal, and what the run
// printed on standard output and standard error. Pauses pass at once (the clock moves on).

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/SimWorld.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace servo::testing {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

struct CliRig {
    // sim: a family letter, "none" or "absent", as --sim takes it.
    explicit CliRig(const std::string& sim = "A")
        : world(std::make_unique<cli::SimWorld>(sim)), simChoice(sim) {}

    std::unique_ptr<cli::SimWorld> world;
    std::string simChoice;
    std::string input;     // standard input
    bool terminal = false; // standard input is a terminal
    // Set to take the place of the real HID layer and the lock in runs without --sim.
    std::function<std::unique_ptr<link::HidEnumerator>(std::string&)> openHardware;
    std::function<bool()> takeInstanceLock;

    // Runs with "--sim <family>" in front of args.
    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--sim", simChoice});
        return RunWithout(args);
    }

    // Runs exactly these arguments (no --sim added).
    CliResult RunWithout(const std::vector<std::string>& args) {
        std::istringstream in(input);
        std::ostringstream out, err;
        cli::Environment env(in, out, err);
        env.inIsTerminal = terminal;
        env.sim = world.get();
        env.skipPauses = true;
        env.openHardware = openHardware;
        env.takeInstanceLock = takeInstanceLock;
        CliResult result;
        result.status = cli::RunCli(args, env);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    sim::SimServo& Servo() { return *world->servo; }
};

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace servo::testing
