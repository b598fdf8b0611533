#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 with padding.
class Base64 {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    static std::string Encode(std::string_view text);
    // Nothing for text that is not Base64; whitespace is skipped.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
