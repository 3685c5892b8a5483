#pragma once

// servo-programmer-cli as a function: parses the command line and runs the command against the
// hardware (through the environment) or the simulator (--sim), with the given streams. The
// executable wires the real ones; tests and benchmarks run it in the process.

#include "cli/SimWorld.h"
#include "link/ForwardingDevice.h"

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace servo::cli {

struct Environment {
    Environment(std::istream& in, std::ostream& out, std::ostream& err) : in(in), out(out), err(err) {}

    std::istream& in;  // answers to confirmations
    std::ostream& out; // data
    std::ostream& err; // log lines and messages
    bool inIsTerminal = false;
    bool errIsTerminal = false;

    // The real HID layer, made only when a command needs it without --sim. Null (with the reason
    // in `error`) when it cannot start.
    std::function<std::unique_ptr<link::HidEnumerator>(std::string& error)> openHardware;
    // Takes the lock the window shares, for the whole run: false when another instance holds it.
    // Unset: no lock.
    std::function<bool()> takeInstanceLock;
    // Every device the session opens is handed through here (latency models, recorders).
    link::WrappingEnumerator::Wrap wrapDevice;
    // The world --sim uses, instead of one built from its family (tests, benchmarks).
    SimWorld* sim = nullptr;
    // Pauses pass at once while the clock moves on by them (tests of the simulator).
    bool skipPauses = false;
};

// args: the arguments after the program name. Returns the exit status.
int RunCli(const std::vector<std::string>& args, Environment& environment);

} // namespace servo::cli
