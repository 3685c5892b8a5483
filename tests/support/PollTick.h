#pragma once

// One tick of the presence poll as tmr1 delivers it, 150 ms after the previous one (earlier
// ticks are dropped by the poll's gate).

#include "link/PresencePoll.h"
#include "session/Session.h"
#include "support/ScriptedPlatform.h"

#include <chrono>

namespace servo::testing {

inline void PollTick(session::Session& session, ScriptedPlatform& platform) {
    session.Link().LastTickTime = platform.Now() - std::chrono::milliseconds(link::PollIntervalMs);
    session.PollTick();
}

} // namespace servo::testing
