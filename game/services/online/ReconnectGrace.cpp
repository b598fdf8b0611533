/*
 * Reads the reconnect grace and derives the rooms' player time to live.
 */
#include "game/services/online/ReconnectGrace.h"

#include <cmath>

#include "engine/core/Configuration.h"
#include "game/services/online/OnlineSession.h"

double ReconnectGrace::Seconds() {
    return engine::Configuration::GetNumber("online.reconnect_grace_seconds", DefaultSeconds, 0.0, MaxSeconds);
}

std::uint32_t ReconnectGrace::RoomPlayerTtlMs() {
    const double grace = Seconds();
    if (grace <= 0.0) return 0;
    // With both defaults, 20 s becomes 20000 ms, plus 10000 gives 30000.
    return static_cast<std::uint32_t>(std::lround(grace * 1000.0)) + OnlineSession::PeerTimeoutMs();
}
