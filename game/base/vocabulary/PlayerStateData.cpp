/*
 * Converts a float to the double nearest its shortest decimal text by printing it and parsing it
 * back.
 */
#include "game/base/vocabulary/PlayerStateData.h"

#include <charconv>
#include <cstdlib>
#include <string>

double PlayerSpeedForJson(float speed) {
    char text[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    auto result = std::to_chars(text, text + sizeof(text) - 1, speed);
    if (result.ec != std::errc()) return speed;
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}
