#pragma once
#include <cstdint>

// How long an online match waits for a member whose connection dropped: the setting
// online.reconnect_grace_seconds, 20 s by default, 0 for not at all. The rooms keep such a
// member (as inactive, with its objects) long enough for it to come back within the grace.
class ReconnectGrace {
public:
    static constexpr double DefaultSeconds = 20.0;
    static constexpr double MaxSeconds = 120.0;

    static double Seconds();
    // The room's player time to live: the grace, and a peer time-out more, since the client
    // finds out that its connection dropped up to that much later than the service does.
    // 0 (no inactive players kept) when there is no grace.
    static std::uint32_t RoomPlayerTtlMs();
};
