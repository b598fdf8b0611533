#pragma once
// Framing of one ENet packet: protocol version, message type, fields.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/net/rooms/Messages.h"
#include "engine/net/rooms/WireReader.h"
#include "engine/net/rooms/WireWriter.h"

namespace engine::rooms {

struct PacketHeader {
  std::uint8_t version = 0;
  MessageType type = MessageType::Hello;
};

template <class Msg>
std::vector<std::uint8_t> Encode(const Msg& message) {
  WireWriter w;
  w.U8(kProtocolVersion);
  w.U8(static_cast<std::uint8_t>(Msg::kType));
  const_cast<Msg&>(message).Visit(w);
  return w.Take();
}

// The header of a packet, or nothing when it is shorter than a header.
std::optional<PacketHeader> PeekHeader(std::span<const std::uint8_t> packet);

// The message of a packet whose header names Msg; nothing when a field is
// cut short, out of range, or bytes are left over.
template <class Msg>
std::optional<Msg> Decode(std::span<const std::uint8_t> packet) {
  if (packet.size() < 2 || packet.size() > kMaxPacketBytes) return std::nullopt;
  if (packet[0] != kProtocolVersion || packet[1] != static_cast<std::uint8_t>(Msg::kType)) return std::nullopt;
  WireReader r(packet.subspan(2));
  Msg message;
  message.Visit(r);
  if (!r.Ok() || !r.AtEnd()) return std::nullopt;
  return message;
}

// A stream record read in place: the server relays its values as they came.
struct StreamView {
  std::uint32_t viewId = 0;
  std::uint32_t sequence = 0;
  std::span<const std::uint8_t> encodedValues;  // the list of values, as encoded
};

// Checks a Stream packet as Decode<StreamMsg> would, without unpacking the values.
std::optional<StreamView> ReadStreamInPlace(std::span<const std::uint8_t> packet);
// The StreamEvent that carries `stream` from `senderActor`, relayed at `serverTimeMs`.
std::vector<std::uint8_t> EncodeStreamEvent(const StreamView& stream, std::int32_t senderActor,
                                            std::int64_t serverTimeMs);

}  // namespace engine::rooms
