#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Where the room service listens: the configuration key "rooms.address" (HOST:PORT,
// --rooms on the command line), 127.0.0.1:5056 by default.
struct RoomsAddress {
    static constexpr const char* DefaultAddress = "127.0.0.1:5056";

    std::string host;
    std::uint16_t port = 0;

    // Nothing when the text is not HOST:PORT with a port from 1 to 65535.
    static std::optional<RoomsAddress> Parse(const std::string& text);
    static RoomsAddress Configured();
};
