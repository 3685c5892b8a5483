#include "reliability/FaultMatrix.h"

#include "link/Protocol.h"

#include <algorithm>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace servo::testing {

namespace {

// Everything a case compares with, taken right before the operation.
struct Before {
    std::vector<std::string> log;
    std::vector<std::uint8_t> memory;
    std::vector<std::uint8_t> editors;
    std::vector<std::uint8_t> paramBlock;
    std::size_t writes = 0;
    int reads = 0;
    int sleptMs = 0;
    bool announced = false;
};

// How the fault-free run left things.
struct After {
    std::vector<std::uint8_t> editors;
    std::vector<std::uint8_t> paramBlock;
    std::vector<std::uint8_t> memory;
};

Before Take(Bench& bench) {
    Before before;
    before.log = bench.Log();
    before.memory = bench.Memory();
    before.editors = bench.Editors();
    const auto block = bench.ParamBlock();
    before.paramBlock.assign(block.begin(), block.end());
    before.writes = bench.attempts.writes.size();
    before.reads = bench.attempts.reads;
    before.sleptMs = bench.Platform().TotalSleepMs();
    before.announced = bench.State().AdapterAnnounced;
    return before;
}

std::vector<std::uint8_t> ParamBlockOf(Bench& bench) {
    const auto block = bench.ParamBlock();
    return {block.begin(), block.end()};
}

std::vector<std::uint8_t> CommandsSince(const Bench& bench, std::size_t from) {
    std::vector<std::uint8_t> commands;
    for (std::size_t i = from; i < bench.attempts.writes.size(); ++i)
        commands.push_back(bench.attempts.writes[i][1]);
    return commands;
}

std::string LedColoursSince(const Bench& bench, std::size_t from) {
    std::string colours;
    for (std::size_t i = from; i < bench.attempts.writes.size(); ++i) {
        const link::Report& report = bench.attempts.writes[i];
        if (report[1] == link::Cmd::StatusLed)
            colours += static_cast<char>(report[link::ShortPayloadByte]);
    }
    return colours;
}

// Whether the far side acted on the faulty exchange's report: it did unless the report was
// never written or the adapter refused it. A lost reply does not undo what the report did.
bool Delivered(sim::FaultKind kind) {
    return kind != sim::FaultKind::WriteFails && kind != sim::FaultKind::Refused;
}

// Where two byte images first differ, for a readable failure message.
std::string Difference(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected) {
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.size()) + " instead of " + std::to_string(expected.size());
    const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (mismatch.first == actual.end())
        return "equal";
    char text[64];
    std::snprintf(text, sizeof text, "offset %zu: 0x%02X instead of 0x%02X",
                  static_cast<std::size_t>(mismatch.first - actual.begin()), *mismatch.first,
                  *mismatch.second);
    return text;
}

// The end state of the fault-free run without the effect of one exchange (memory before and
// after it), where no later exchange changed the same bytes again.
std::vector<std::uint8_t> WithoutStep(std::vector<std::uint8_t> end,
                                      const std::vector<std::uint8_t>& beforeStep,
                                      const std::vector<std::uint8_t>& afterStep) {
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (afterStep[i] != beforeStep[i] && end[i] == afterStep[i])
            end[i] = beforeStep[i];
    }
    return end;
}

const Exit* FindExit(const Scenario& scenario, const std::string& name) {
    for (const Exit& exit : scenario.exits) {
        if (exit.name == name)
            return &exit;
    }
    return nullptr;
}

void CheckExit(Bench& bench, const Before& before, const After& clean, const Exit& exit,
               const std::vector<std::uint8_t>& memory) {
    SCOPED_TRACE("exit " + exit.name);
    std::vector<std::string> log = before.log;
    log.insert(log.end(), exit.log.begin(), exit.log.end());
    EXPECT_EQ(bench.Log(), log);
    EXPECT_EQ(LedColoursSince(bench, before.writes), exit.leds) << "LED commands sent";
    const std::vector<std::uint8_t> actualMemory = bench.Memory();
    EXPECT_TRUE(actualMemory == memory) << "far side memory: " << Difference(actualMemory, memory);
    const std::vector<std::uint8_t> editors = bench.Editors();
    const std::vector<std::uint8_t>& expectedEditors = exit.shows ? clean.editors : before.editors;
    EXPECT_TRUE(editors == expectedEditors) << "editors: " << Difference(editors, expectedEditors);
    const std::vector<std::uint8_t> block = ParamBlockOf(bench);
    const std::vector<std::uint8_t>& expectedBlock =
        exit.fillsParamBlock ? clean.paramBlock : before.paramBlock;
    EXPECT_TRUE(block == expectedBlock) << "ParamBlock: " << Difference(block, expectedBlock);
    if (exit.check)
        exit.check(bench);
}

std::string ExchangeName(std::size_t index, std::uint8_t command) {
    char text[48];
    std::snprintf(text, sizeof text, "exchange %zu (command 0x%02X)", index, command);
    return text;
}

// No retries and no waiting without a report: every read follows a report of its own, and a
// failure path adds at most its LED and reset commands to the exchanges of the fault-free run.
// On hardware each read waits at most ReadTimeoutMs, so this bounds how long the window is
// held.
void CheckBounded(Bench& bench, const Before& before, std::size_t faultFreeExchanges, const std::string& name,
                  MatrixCount& count) {
    const std::size_t writes = bench.attempts.writes.size() - before.writes;
    const int reads = bench.attempts.reads - before.reads;
    EXPECT_LE(static_cast<std::size_t>(reads), writes);
    EXPECT_LE(writes, faultFreeExchanges + 3);
    count.longestRun = std::max(count.longestRun, writes);
    const int holdMs = reads * link::ReadTimeoutMs + bench.Platform().TotalSleepMs() - before.sleptMs;
    if (holdMs > count.longestHoldMs) {
        count.longestHoldMs = holdMs;
        count.longestHoldCase = name;
    }
}

} // namespace

std::string& ExitByFault::operator[](sim::FaultKind kind) {
    return const_cast<std::string&>(std::as_const(*this)[kind]);
}

const std::string& ExitByFault::operator[](sim::FaultKind kind) const {
    switch (kind) {
    case sim::FaultKind::WriteFails:
        return writeFails;
    case sim::FaultKind::ReadFails:
        return readFails;
    case sim::FaultKind::NoAnswer:
        return noAnswer;
    case sim::FaultKind::Refused:
        return refused;
    case sim::FaultKind::ErrorFlag:
        return errorFlag;
    case sim::FaultKind::UnplugBeforeReply:
        return unplugBeforeReply;
    case sim::FaultKind::LateReply:
        return lateReply;
    }
    throw std::invalid_argument("no such fault kind");
}

void RunFaultMatrix(const Scenario& scenario, MatrixCount& count) {
    SCOPED_TRACE(scenario.name);
    ASSERT_FALSE(scenario.exits.empty());

    // The fault-free run: its exchanges must be the ones the table lists, and the far side's
    // memory is taken after each of them.
    std::unique_ptr<Bench> clean = MakeBench(scenario.bench, scenario.family);
    scenario.prepare(*clean);
    const Before start = Take(*clean);
    std::vector<std::vector<std::uint8_t>> memoryAfter;
    Bench* cleanBench = clean.get();
    clean->Adapter().beforeReply = [&memoryAfter, cleanBench] {
        memoryAfter.push_back(cleanBench->Memory());
    };
    scenario.run(*clean);
    clean->Adapter().beforeReply = nullptr;

    std::vector<std::uint8_t> listed;
    for (const Step& step : scenario.steps)
        listed.push_back(step.command);
    ASSERT_EQ(CommandsSince(*clean, start.writes), listed) << "the exchanges of the fault-free run";
    ASSERT_EQ(memoryAfter.size(), listed.size()) << "every exchange of the fault-free run was answered";
    const After after{clean->Editors(), ParamBlockOf(*clean), clean->Memory()};
    {
        SCOPED_TRACE("fault-free");
        CheckExit(*clean, start, after, scenario.exits.front(), after.memory);
    }

    for (std::size_t index = 0; index < scenario.steps.size(); ++index) {
        const Step& step = scenario.steps[index];
        for (const sim::FaultKind kind : AllFaultKinds) {
            SCOPED_TRACE(ExchangeName(index, step.command) + ", " + sim::FaultName(kind));
            const Exit* exit = FindExit(scenario, step.exits[kind]);
            ASSERT_NE(exit, nullptr) << "no exit named " << step.exits[kind];

            std::unique_ptr<Bench> bench = MakeBench(scenario.bench, scenario.family);
            scenario.prepare(*bench);
            const Before before = Take(*bench);
            bench->Adapter().InjectFault(sim::FaultRule(kind, std::nullopt, static_cast<int>(index)));
            scenario.run(*bench);
            ++count.cases;

            EXPECT_THAT(bench->Adapter().faultsFired, ::testing::ElementsAre(kind)) << "the fault hit once";
            // Memory: what the exchanges up to the faulty one delivered; when the operation
            // carried on, as after the fault-free run, less what an undelivered report would
            // have done.
            const std::vector<std::uint8_t>& beforeStep = index > 0 ? memoryAfter[index - 1] : start.memory;
            std::vector<std::uint8_t> memory = Delivered(kind) ? memoryAfter[index] : beforeStep;
            if (exit->completes)
                memory = Delivered(kind) ? after.memory
                                         : WithoutStep(after.memory, beforeStep, memoryAfter[index]);
            CheckExit(*bench, before, after, *exit, memory);

            CheckBounded(*bench, before, listed.size(),
                         scenario.name + ", " + ExchangeName(index, step.command) + ", " +
                             sim::FaultName(kind),
                         count);

            if (kind == sim::FaultKind::UnplugBeforeReply) {
                // The HID controller then reports the unplug; the window is back without adapter.
                bench->NoticeDevices();
                EXPECT_FALSE(bench->State().AdapterReady);
                EXPECT_FALSE(bench->PollRunning());
                if (before.announced) {
                    ASSERT_FALSE(bench->Log().empty());
                    EXPECT_EQ(bench->Log().back(), "Adapter remove!");
                }
            }
        }
    }

    // An adapter that falls silent for good: the operation still ends, without retrying.
    for (std::size_t index = 0; index < scenario.steps.size(); ++index) {
        const std::string name =
            scenario.name + ", silent from " + ExchangeName(index, scenario.steps[index].command);
        SCOPED_TRACE(name);
        std::unique_ptr<Bench> bench = MakeBench(scenario.bench, scenario.family);
        scenario.prepare(*bench);
        const Before before = Take(*bench);
        bench->Adapter().InjectFault(
            sim::FaultRule(sim::FaultKind::NoAnswer, std::nullopt, static_cast<int>(index), 0));
        scenario.run(*bench);
        ++count.silentCases;
        EXPECT_FALSE(bench->Adapter().faultsFired.empty());
        CheckBounded(*bench, before, listed.size(), name, count);
    }
}

} // namespace servo::testing
