/*
 * Puts the reason a room service connection ended into words for the player, and builds two-line
 * messages with such a sentence as the second line.
 */
#include "game/services/online/OnlineNotices.h"

std::string OnlineNotices::WhyUnavailable(engine::rooms::DisconnectReason reason) {
    using engine::rooms::DisconnectReason;
    switch (reason) {
        case DisconnectReason::Timeout: return "The room service does not answer.";
        // Hitting the per-address limit reads the same to the player as a full server.
        case DisconnectReason::ServerFull:
        case DisconnectReason::TooManyFromAddress: return "The room service is full. Try again in a moment.";
        case DisconnectReason::ServerShutdown: return "The room service has shut down.";
        case DisconnectReason::VersionMismatch: return "This version of the game does not match the room service.";
        case DisconnectReason::Unverified: return "The room service could not check who you are.";
        // A reason added to the enum later lands here without a compiler warning, showing its
        // description in brackets.
        default: return "The room service ended the connection (" + std::string(engine::rooms::DescribeDisconnectReason(reason)) + ").";
    }
}

std::string OnlineNotices::UnavailableMessage(const std::string& why) { return std::string(Unavailable) + "\n" + why; }

// The reason is appended unchanged, so an empty one leaves a trailing line break.
std::string OnlineNotices::MatchLostMessage(const std::string& why) {
    return "The connection to the room service was lost, so your online match could not go on and does not count.\n" + why;
}
