#include "engine/net/rooms/MessageCodec.h"

namespace engine::rooms {

std::optional<PacketHeader> PeekHeader(std::span<const std::uint8_t> packet) {
  if (packet.size() < 2) return std::nullopt;
  return PacketHeader{packet[0], static_cast<MessageType>(packet[1])};
}

}  // namespace engine::rooms
