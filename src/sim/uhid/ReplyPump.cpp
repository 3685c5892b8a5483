#include "sim/uhid/ReplyPump.h"

namespace servo::sim::uhid {

std::vector<link::Report> ReplyPump::OnOutputReport(const link::Report& report, std::int64_t nowMs) {
    // A refused write is a report the adapter never took: nothing answers it.
    adapter_.OnWrite(adapter_.Attachment(), report);
    return Due(nowMs);
}

std::vector<link::Report> ReplyPump::Due(std::int64_t nowMs) {
    std::vector<link::Report> replies;
    if (heldUntil_ && nowMs < *heldUntil_)
        return replies;
    heldUntil_.reset();
    while (adapter_.Plugged() && adapter_.WaitingReplies() > 0) {
        const std::size_t faultsBefore = adapter_.faultsFired.size();
        link::Report reply{};
        if (adapter_.OnRead(adapter_.Attachment(), reply)) {
            replies.push_back(reply);
            continue;
        }
        // The reply did not come out: it came late (and waits), or it is gone.
        if (adapter_.faultsFired.size() > faultsBefore &&
            adapter_.faultsFired.back() == FaultKind::LateReply) {
            heldUntil_ = nowMs + lateReplyMs;
            break;
        }
    }
    return replies;
}

} // namespace servo::sim::uhid
