/*
 * Peeks at packet headers and relays streams without decoding their values: ReadStreamInPlace
 * checks a packet and returns a view into it, which EncodeStreamEvent writes out behind a new
 * header.
 */
#include "engine/net/rooms/MessageCodec.h"

namespace engine::rooms {

std::optional<PacketHeader> PeekHeader(std::span<const std::uint8_t> packet) {
  if (packet.size() < 2) return std::nullopt;
  // The type byte is cast unchecked, so it may match no enumerator.
  return PacketHeader{packet[0], static_cast<MessageType>(packet[1])};
}

std::optional<StreamView> ReadStreamInPlace(std::span<const std::uint8_t> packet) {
  if (packet.size() < 2 || packet.size() > kMaxPacketBytes) return std::nullopt;
  if (packet[0] != kProtocolVersion || packet[1] != static_cast<std::uint8_t>(MessageType::Stream)) return std::nullopt;
  const std::span<const std::uint8_t> body = packet.subspan(2);
  WireReader r(body);
  StreamView view;
  view.viewId = r.U32();
  view.sequence = r.U32();
  const std::size_t valuesStart = r.Position();
  if (!r.SkipValues() || !r.AtEnd()) return std::nullopt;
  // Points into the caller's packet, so the view must not outlive that buffer.
  view.encodedValues = body.subspan(valuesStart);
  return view;
}

std::vector<std::uint8_t> EncodeStreamEvent(const StreamView& stream, std::int32_t senderActor,
                                            std::int64_t serverTimeMs) {
  WireWriter w;
  w.U8(kProtocolVersion);
  w.U8(static_cast<std::uint8_t>(MessageType::StreamEvent));
  // Field order must match StreamEventMsg::Visit, with the sender between view id and sequence.
  w.U32(stream.viewId);
  w.VarI(senderActor);
  w.U32(stream.sequence);
  w.VarI(serverTimeMs);
  w.Raw(stream.encodedValues);
  return w.Take();
}

}  // namespace engine::rooms
