#pragma once
#include <string>

#include "engine/net/rooms/Protocol.h"

// What the player reads when online play cannot start, or when an online match was lost
// with the connection to the room service.
class OnlineNotices {
public:
    static constexpr const char* Unavailable = "Online play is not available right now";
    static constexpr const char* MatchLostTitle = "Match ended";
    // The connection could not be opened at all (no socket, an address that does not resolve).
    static constexpr const char* CannotConnect = "The room service's address cannot be reached.";

    // Why the room service is out of reach, in the player's words.
    static std::string WhyUnavailable(engine::rooms::DisconnectReason reason);
    // The unavailable line with the reason on a line of its own.
    static std::string UnavailableMessage(const std::string& why);
    // Where a match went that ended because the connection was lost for good.
    static std::string MatchLostMessage(const std::string& why);
};
