#pragma once

// The fault matrix: every operation that talks to the adapter, every exchange within it, every
// way a link fails. An operation is described by the exchanges of its fault-free run (checked
// against what the host really sends) and, for each exchange and fault kind, the exit the
// operation must take: the log lines, the LED colours, and what may have changed on either
// side of the link.

#include "reliability/FaultBench.h"
#include "sim/Faults.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace servo::testing {

// The order in which every exchange meets the faults. A late reply is a failed read for the
// exchange it belongs to, like no answer; the host must then not take it for the reply to its
// next report.
inline constexpr std::array<sim::FaultKind, 7> AllFaultKinds = {
    sim::FaultKind::WriteFails, sim::FaultKind::ReadFails, sim::FaultKind::NoAnswer,
    sim::FaultKind::Refused,    sim::FaultKind::ErrorFlag, sim::FaultKind::UnplugBeforeReply,
    sim::FaultKind::LateReply,
};

// One way an operation ends. Built with designated fields; what is left out is false or empty.
struct Exit {
    std::string name{};
    std::vector<std::string> log{}; // the lines the operation adds to the message log
    std::string leds{};             // the colours of the LED commands it sends, in order
    // Carried on to the end: the far side's memory ends as after the fault-free run, less what
    // the faulty report would have done if it never arrived. Otherwise it holds what the
    // exchanges up to the faulty one delivered.
    bool completes = false;
    bool shows = false;                  // the editors end as after the fault-free run, else unchanged
    bool fillsParamBlock = false;        // ParamBlock ends as after the fault-free run, else unchanged
    std::function<void(Bench&)> check{}; // what else this exit promises
};

// The name of the exit each fault kind leads to, one field per kind.
struct ExitByFault {
    std::string writeFails;
    std::string readFails;
    std::string noAnswer;
    std::string refused; // the reply's accepted flag is 0
    std::string errorFlag;
    std::string unplugBeforeReply;
    std::string lateReply;

    std::string& operator[](sim::FaultKind kind);
    const std::string& operator[](sim::FaultKind kind) const;
};

// One exchange of the fault-free run: its command code and the exit each fault kind leads to.
struct Step {
    std::uint8_t command;
    ExitByFault exits;

    // The same step, with `kind` leading to `exit` instead.
    Step Except(sim::FaultKind kind, const std::string& exit) const {
        Step step = *this;
        step.exits[kind] = exit;
        return step;
    }
};

// Every fault ends the operation in the same way.
inline Step Fails(std::uint8_t command, const std::string& exit) {
    return {.command = command,
            .exits = {.writeFails = exit,
                      .readFails = exit,
                      .noAnswer = exit,
                      .refused = exit,
                      .errorFlag = exit,
                      .unplugBeforeReply = exit,
                      .lateReply = exit}};
}
// A memory write chunk: a reply with the error flag still counts as accepted.
inline Step WriteChunk(std::uint8_t command, const std::string& failed, const std::string& ok) {
    return {.command = command,
            .exits = {.writeFails = failed,
                      .readFails = failed,
                      .noAnswer = failed,
                      .refused = failed,
                      .errorFlag = ok,
                      .unplugBeforeReply = failed,
                      .lateReply = failed}};
}
// An exchange whose result nobody looks at: only an adapter that has left matters.
inline Step Ignored(std::uint8_t command, const std::string& ok, const std::string& lost) {
    return {.command = command,
            .exits = {.writeFails = ok,
                      .readFails = ok,
                      .noAnswer = ok,
                      .refused = ok,
                      .errorFlag = ok,
                      .unplugBeforeReply = lost,
                      .lateReply = ok}};
}
// The poll's status query: a failed report or reply ends the tick at once; a refused or
// erroneous answer counts as no servo.
inline Step Probe(std::uint8_t command, const std::string& aborted, const std::string& noServo) {
    return {.command = command,
            .exits = {.writeFails = aborted,
                      .readFails = aborted,
                      .noAnswer = aborted,
                      .refused = noServo,
                      .errorFlag = noServo,
                      .unplugBeforeReply = aborted,
                      .lateReply = aborted}};
}
// An exchange whose result is ignored but whose effect the operation reads back: it took
// effect unless the report never reached the far side.
inline Step Effect(std::uint8_t command, const std::string& notDelivered, const std::string& delivered,
                   const std::string& lost) {
    return {.command = command,
            .exits = {.writeFails = notDelivered,
                      .readFails = delivered,
                      .noAnswer = delivered,
                      .refused = notDelivered,
                      .errorFlag = delivered,
                      .unplugBeforeReply = lost,
                      .lateReply = delivered}};
}

struct Scenario {
    std::string name;
    BenchKind bench = BenchKind::Link;
    ServoFamily family = ServoFamily::FamilyA; // the servo behind the adapter
    std::function<void(Bench&)> prepare;       // everything before the operation
    std::function<void(Bench&)> run;           // the operation
    std::vector<Step> steps;
    std::vector<Exit> exits; // the first one is the fault-free run's
};

struct MatrixCount {
    int cases = 0;
    int silentCases = 0;        // the adapter answers nothing from one exchange on
    std::size_t longestRun = 0; // most exchanges any faulted run attempted
    // The longest any faulted run could hold the window on hardware: its pauses, and
    // ReadTimeoutMs for every read it attempted.
    int longestHoldMs = 0;
    std::string longestHoldCase;
};

// Runs the scenario fault-free, then once per exchange and fault kind, then once per exchange
// with an adapter that answers nothing from that exchange on. Adds to `count`.
void RunFaultMatrix(const Scenario& scenario, MatrixCount& count);

} // namespace servo::testing
