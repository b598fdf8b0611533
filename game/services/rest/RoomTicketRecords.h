#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"

// A guest's backend session: the guest's own id, proven by the device that holds it.
struct GuestLoginRequest {
    int player_id = 0;
    std::string device_id;
};
JSON_RECORD(GuestLoginRequest, player_id, device_id)

struct GuestSession {
    int user_id = 0;
    std::optional<std::string> access_token;
};
JSON_RECORD(GuestSession, user_id, access_token)

struct GuestLoginResponse {
    bool status = false;
    std::optional<std::string> message;
    std::optional<GuestSession> data;
};
JSON_RECORD(GuestLoginResponse, status, message, data)

// A short-lived ticket that lets the room service take this player for its user id.
struct RoomTicket {
    std::optional<std::string> ticket;
    std::optional<std::string> user_id;
    int64_t expires_at = 0;
};
JSON_RECORD(RoomTicket, ticket, user_id, expires_at)

struct RoomTicketResponse {
    bool status = false;
    std::optional<std::string> message;
    std::optional<RoomTicket> data;
};
JSON_RECORD(RoomTicketResponse, status, message, data)
