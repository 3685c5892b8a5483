#pragma once

// Between the host's output reports and the input reports that answer them: hands every report
// to the simulated adapter and takes its replies out in order. A reply hit by a late-reply fault
// is held back for `lateReplyMs` and then sent; the replies to later reports wait behind it, as
// they would behind an adapter that is slow with one command. Other faults act as in the
// simulator: a reply that fails or never comes is not sent, an unplug leaves the adapter
// unplugged for the caller to act on.

#include "link/Protocol.h"
#include "sim/SimAdapter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace servo::sim::uhid {

class ReplyPump {
public:
    explicit ReplyPump(SimAdapter& adapter) : adapter_(adapter) {}

    int lateReplyMs = 1100; // longer than the host's read limit of 1000 ms

    // One output report from the host at time `nowMs`: the replies to send now.
    std::vector<link::Report> OnOutputReport(const link::Report& report, std::int64_t nowMs);

    // The replies whose time has come by `nowMs`.
    std::vector<link::Report> Due(std::int64_t nowMs);

    // When a held-back reply is due, if one is.
    std::optional<std::int64_t> HeldUntil() const { return heldUntil_; }

    // The adapter was unplugged or plugged in again: a held-back reply is gone with it.
    void Forget() { heldUntil_.reset(); }

private:
    SimAdapter& adapter_;
    std::optional<std::int64_t> heldUntil_;
};

} // namespace servo::sim::uhid
