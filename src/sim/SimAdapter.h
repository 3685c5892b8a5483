#pragma once

// The simulated programming adapter: plays the adapter from the other end of the reports.
// It keeps its 32-byte state block with the mode byte, records every report it receives,
// the LED colours and reset commands, answers the adapter's own commands and hands every
// other command to the peers behind it (servo, boot loader). Faults can be switched on for
// any exchange.

#include "link/Protocol.h"
#include "sim/Faults.h"
#include "sim/SimPeer.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace servo::sim {

class SimAdapter {
public:
    SimAdapter();

    // Configuration.
    std::string productName = "Servo Programmer 1.2";
    std::string vendorName = "STM32 Servo Link";
    std::array<std::uint8_t, link::AdapterStateSize> stateBlock{}; // byte 0: mode
    bool modeWriteTakes = true; // false: a mode write is answered but the mode stays
    std::string openError;      // non-empty: opening the device fails with this reason

    // Called before every reply is delivered (for example to model the time a reply takes).
    std::function<void()> beforeReply;

    // When set, answers every report in place of the adapter and its peers (fuzzing the host
    // with arbitrary replies): fills `reply`, which arrives zeroed, and returns true, or returns
    // false for a report that gets no reply, whose read then fails. Fault rules still apply.
    std::function<bool(const link::Report& request, link::Report& reply)> answerHook;

    // Peers answer, in order, every command the adapter does not answer itself.
    void AddPeer(SimPeer* peer) { peers_.push_back(peer); }
    void RemovePeer(SimPeer* peer);

    // Plugging. Every plug-in is a new attachment; device objects of an earlier one are lost.
    void Plug();
    void Unplug();
    bool Plugged() const { return plugged_; }
    unsigned Attachment() const { return attachment_; }

    // Faults.
    void InjectFault(const FaultRule& rule) { faults_.push_back({rule, 0, 0}); }
    void ClearFaults() { faults_.clear(); }

    // Observation.
    std::vector<link::Report> received;   // every output report, in order
    std::vector<std::uint8_t> ledColours; // the colour letter of every LED command
    int resetCommands = 0;                // reset commands carrying the reset pattern
    std::vector<FaultKind> faultsFired;   // every fault that hit an exchange

    // The device side, used by SimDevice.
    bool OnWrite(unsigned attachment, const link::Report& report);
    bool OnRead(unsigned attachment, link::Report& report);
    int OnDiscard(unsigned attachment); // drops the replies waiting to be read; how many

    // Replies that have arrived and wait to be read (a reply that came late stays here).
    std::size_t WaitingReplies() const { return replies_.size(); }

private:
    struct ActiveFault {
        FaultRule rule;
        int seen;  // matching exchanges so far
        int fired; // exchanges hit so far
    };

    link::Report Answer(const link::Report& request);
    bool AnswerOwn(const link::Report& request, link::Report& reply);
    const FaultRule* FaultFor(std::uint8_t command);

    bool plugged_ = false;
    unsigned attachment_ = 0;
    std::vector<SimPeer*> peers_;
    std::vector<ActiveFault> faults_;

    // The replies the adapter has sent and nobody has read yet, oldest first, each with the
    // fault that hits it when it is read.
    struct Reply {
        link::Report report;
        std::optional<FaultKind> fault;
    };
    std::deque<Reply> replies_;
};

} // namespace servo::sim
