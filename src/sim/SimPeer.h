#pragma once

// Something behind the simulated adapter that answers commands: a servo, its boot loader.

#include "link/Protocol.h"

namespace servo::sim {

class SimPeer {
public:
    virtual ~SimPeer() = default;

    // Answers one command report. `reply` arrives as an accepted, error-free reply with a
    // zero payload; return false to leave the command to the next peer.
    virtual bool Handle(const link::Report& request, link::Report& reply) = 0;
};

} // namespace servo::sim
