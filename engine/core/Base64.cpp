/*
 * Packs three bytes into a 24-bit chunk and writes it as four characters of 6 bits, or does the
 * reverse. Both Encode overloads share one routine; Decode strips whitespace first, then checks
 * and unpacks groups of four, giving up at the first bad one.
 */
#include "engine/core/Base64.h"

namespace engine {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. It gives -1 for '=' too, so Decode deals with padding before calling
// it.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string EncodeBytes(const uint8_t* data, size_t size) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        uint32_t chunk = static_cast<uint32_t>(data[i]) << 16;
        if (i + 1 < size) chunk |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (i + 2 < size) chunk |= data[i + 2];
        out.push_back(kAlphabet[(chunk >> 18) & 63]);
        out.push_back(kAlphabet[(chunk >> 12) & 63]);
        out.push_back(i + 1 < size ? kAlphabet[(chunk >> 6) & 63] : '=');
        out.push_back(i + 2 < size ? kAlphabet[chunk & 63] : '=');
    }
    return out;
}
}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) { return EncodeBytes(bytes.data(), bytes.size()); }

std::string Base64::Encode(std::string_view text) {
    return EncodeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        clean.push_back(c);
    }
    // Empty text passes and decodes to an empty vector, not to nothing.
    if (clean.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + k];
            if (c == '=') {
                // Padding may stand only in the last group, and only in its third and fourth
                // places.
                if (i + 4 != clean.size() || k < 2) return std::nullopt;
                v[k] = 0;
                ++padding;
            } else {
                // Refuses a character after padding, as in "AB=C".
                if (padding > 0) return std::nullopt;
                v[k] = ValueOf(c);
                if (v[k] < 0) return std::nullopt;
            }
        }
        uint32_t chunk = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // Each '=' takes one byte off the end: "TQ==" has the values 19 and 16, whose chunk holds
        // 77 in its top byte, and only that is written.
        out.push_back(static_cast<uint8_t>(chunk >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(chunk >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(chunk));
    }
    return out;
}

}  // namespace engine
