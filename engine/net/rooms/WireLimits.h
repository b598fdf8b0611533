#pragma once
#include <cstddef>

namespace engine::rooms {

// Hard bounds of the decoder, whatever the server's own limits are set to.
inline constexpr std::size_t kMaxPacketBytes = 64 * 1024;
inline constexpr std::size_t kMaxStringBytes = 16 * 1024;
inline constexpr std::size_t kMaxListEntries = 4096;

}  // namespace engine::rooms
