/*
 * Splits HOST:PORT text and falls back to the built-in address when the configured text does not
 * parse.
 */
#include "game/services/online/RoomsAddress.h"

#include <charconv>

#include "engine/core/Configuration.h"
#include "engine/core/Log.h"

std::optional<RoomsAddress> RoomsAddress::Parse(const std::string& text) {
    // Splitting at the last colon lets the host contain colons: "::1:5056" gives "::1" and 5056.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    unsigned port = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, port);
    // end != last refuses trailing text such as "5056x", and the upper bound keeps the cast from
    // wrapping 65536 to 0.
    if (error != std::errc() || end != last || port == 0 || port > 65535) return std::nullopt;
    return RoomsAddress{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

RoomsAddress RoomsAddress::Configured() {
    const std::string text = engine::Configuration::Get("rooms.address", DefaultAddress);
    if (auto parsed = Parse(text)) return *parsed;
    engine::Log::Error("rooms.address must be HOST:PORT, not '" + text + "'; using " + DefaultAddress);
    // Dereferenced unchecked, so DefaultAddress itself must parse.
    return *Parse(DefaultAddress);
}
