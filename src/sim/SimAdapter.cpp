#include "sim/SimAdapter.h"

#include <algorithm>

namespace servo::sim {

using namespace servo::link;

SimAdapter::SimAdapter() {
    stateBlock[0] = 1;
}

void SimAdapter::RemovePeer(SimPeer* peer) {
    std::erase(peers_, peer);
}

void SimAdapter::Plug() {
    if (plugged_)
        return;
    plugged_ = true;
    ++attachment_;
    replies_.clear();
}

void SimAdapter::Unplug() {
    plugged_ = false;
    replies_.clear();
}

const FaultRule* SimAdapter::FaultFor(std::uint8_t command) {
    for (ActiveFault& fault : faults_) {
        if (fault.rule.command && *fault.rule.command != command)
            continue;
        int index = fault.seen++;
        if (index < fault.rule.occurrence)
            continue;
        if (fault.rule.count != 0 && fault.fired >= fault.rule.count)
            continue;
        ++fault.fired;
        return &fault.rule;
    }
    return nullptr;
}

bool SimAdapter::OnWrite(unsigned attachment, const Report& report) {
    if (!plugged_ || attachment != attachment_)
        return false;
    const FaultRule* fault = FaultFor(report[1]);
    if (fault && fault->kind == FaultKind::WriteFails) {
        faultsFired.push_back(fault->kind);
        return false;
    }
    received.push_back(report);
    Reply reply{Report{}, fault ? std::optional<FaultKind>(fault->kind) : std::nullopt};
    bool answered = true;
    if (fault && fault->kind == FaultKind::Refused) {
        // The adapter refuses the command: nothing behind it sees it.
        reply.report[0] = ReportId;
    } else if (answerHook) {
        answered = answerHook(report, reply.report);
    } else {
        reply.report = Answer(report);
    }
    if (answered) // without an answer the read runs into its time limit
        replies_.push_back(reply);
    return true;
}

int SimAdapter::OnDiscard(unsigned attachment) {
    if (!plugged_ || attachment != attachment_)
        return 0;
    const int discarded = static_cast<int>(replies_.size());
    replies_.clear();
    return discarded;
}

bool SimAdapter::OnRead(unsigned attachment, Report& report) {
    if (!plugged_ || attachment != attachment_)
        return false;
    if (replies_.empty())
        return false; // nothing was asked: the read runs into its time limit
    Reply& reply = replies_.front();
    if (reply.fault) {
        FaultKind kind = *reply.fault;
        reply.fault.reset();
        faultsFired.push_back(kind);
        switch (kind) {
        case FaultKind::ReadFails:
        case FaultKind::NoAnswer:
            replies_.pop_front();
            return false;
        case FaultKind::UnplugBeforeReply:
            Unplug();
            return false;
        case FaultKind::LateReply:
            return false; // this read gives up; the reply arrives and waits
        case FaultKind::Refused:
            break; // answered with accepted flag 0 above
        case FaultKind::ErrorFlag:
            reply.report[ReplyErrorByte] = 1;
            break;
        case FaultKind::WriteFails:
            break;
        }
    }
    if (beforeReply)
        beforeReply();
    report = reply.report;
    replies_.pop_front();
    return true;
}

Report SimAdapter::Answer(const Report& request) {
    Report reply{};
    reply[0] = ReportId;
    reply[ReplyAcceptedByte] = 1;
    if (AnswerOwn(request, reply))
        return reply;
    for (SimPeer* peer : peers_) {
        if (peer->Handle(request, reply))
            return reply;
    }
    // Nobody behind the adapter answered: a status query finds no servo, a reset is simply
    // acknowledged, anything else is reported as an error.
    if (request[1] != Cmd::StatusQuery && request[1] != Cmd::Reset)
        reply[ReplyErrorByte] = 1;
    return reply;
}

bool SimAdapter::AnswerOwn(const Report& request, Report& reply) {
    switch (request[1]) {
    case Cmd::ReadAdapterState: {
        std::size_t length = std::min<std::size_t>(request[ChunkLengthByte], MaxReplyPayload);
        std::size_t offset =
            static_cast<std::size_t>(request[AddressHighByte] << 8 | request[AddressLowByte]);
        for (std::size_t i = 0; i < length; ++i)
            reply[ReplyPayloadByte + i] = offset + i < stateBlock.size() ? stateBlock[offset + i] : 0;
        return true;
    }
    case Cmd::SetAdapterMode:
        // Byte 2 carries the mode, both in the memory framing at 0x0100 and in the raw form.
        if (modeWriteTakes)
            stateBlock[0] = request[2];
        return true;
    case Cmd::StatusLed:
        ledColours.push_back(request[ShortPayloadByte]);
        return true;
    case Cmd::Reset:
        if (std::equal(ResetPattern.begin(), ResetPattern.end(), request.begin() + ShortPayloadByte))
            ++resetCommands;
        return false; // the servo or its boot loader may want to know as well
    default:
        return false;
    }
}

} // namespace servo::sim
