#pragma once
#include <functional>
#include <optional>
#include <string>

// Asks the backend for a room ticket before the game connects to the room service, so the
// service can take the player for its id. A guest first starts its guest session. Without
// a backend (or one that issues no tickets) the answer is empty and the game connects
// without a ticket, which a room service for a local network accepts.
class RoomTicketRequest {
public:
    using Done = std::function<void(std::optional<std::string> ticket)>;

    static void Fetch(Done done);

private:
    static void AskForTicket(Done done);
};
