// libFuzzer target: packets of any shape from three peers into the room
// service's decoder and logic. The first peer is greeted and in a room, so
// the input reaches room handling without having to find the handshake.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/rooms/MessageCodec.h"
#include "server/rooms/RoomService.h"
#include "server/rooms/TicketVerifier.h"

namespace {

using namespace engine::rooms;
using namespace pickleball::rooms;

// Whether the client's decoder takes what the server sent, whole.
bool DecodesOnClient(std::span<const std::uint8_t> bytes) {
  const auto header = PeekHeader(bytes);
  if (!header) return false;
  switch (header->type) {
    case MessageType::Welcome: return Decode<WelcomeMsg>(bytes).has_value();
    case MessageType::JoinedLobby: return Decode<JoinedLobbyMsg>(bytes).has_value();
    case MessageType::OperationFailed: return Decode<OperationFailedMsg>(bytes).has_value();
    case MessageType::JoinedRoom: return Decode<JoinedRoomMsg>(bytes).has_value();
    case MessageType::PlayerEntered: return Decode<PlayerEnteredMsg>(bytes).has_value();
    case MessageType::PlayerLeft: return Decode<PlayerLeftMsg>(bytes).has_value();
    case MessageType::MasterChanged: return Decode<MasterChangedMsg>(bytes).has_value();
    case MessageType::RoomPropertiesChanged: return Decode<RoomPropertiesChangedMsg>(bytes).has_value();
    case MessageType::LeftRoom: return Decode<LeftRoomMsg>(bytes).has_value();
    case MessageType::ObjectCreated: return Decode<ObjectCreatedMsg>(bytes).has_value();
    case MessageType::ObjectDestroyed: return Decode<ObjectDestroyedMsg>(bytes).has_value();
    case MessageType::RpcEvent: return Decode<RpcEventMsg>(bytes).has_value();
    case MessageType::StreamEvent: return Decode<StreamEventMsg>(bytes).has_value();
    case MessageType::StatsReply: return Decode<StatsReplyMsg>(bytes).has_value();
    case MessageType::RoomList: return Decode<RoomListMsg>(bytes).has_value();
    case MessageType::TimeReply: return Decode<TimeReplyMsg>(bytes).has_value();
    case MessageType::RoomFlagsChanged: return Decode<RoomFlagsChangedMsg>(bytes).has_value();
    default: return false;
  }
}

class NullTransport : public Transport {
 public:
  void Send(PeerId, std::span<const std::uint8_t> bytes, bool) override {
    // What the server sends must decode on the client, the relayed records (put
    // together in place, not by the encoder) included.
    if (!DecodesOnClient(bytes)) __builtin_trap();
  }
  void Drop(PeerId, DisconnectReason) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NullTransport transport;
  ServerLimits limits;
  limits.maxMessagesPerSecond = 100000;
  RoomService service(transport, limits, [](LogLevel, std::string_view) {});
  std::int64_t now = 0;
  for (PeerId p = 1; p <= 3; ++p) service.OnConnect(p, now);
  service.OnPacket(1, Encode(HelloMsg{"host", ""}), now);
  service.OnPacket(1, Encode(JoinOrCreateRoomMsg{"court", RoomOptions{}, TypedLobby{}, true}), now);
  service.OnPacket(1, Encode(InstantiateMsg{65537, "Ball", {}, {}, true}), now);
  service.OnPacket(2, Encode(HelloMsg{"guest", ""}), now);
  service.OnPacket(1, Encode(TimeRequestMsg{-1}), now);
  // A closed room, as a finished match leaves it, still takes every other message.
  if (size > 0 && (data[0] & 0x20) != 0) service.OnPacket(1, Encode(SetRoomFlagsMsg{false, false}), now);

  // Input: [peer][length lo][length hi][bytes...] repeated; a short tail is one packet.
  std::size_t pos = 0;
  while (pos < size) {
    const PeerId peer = 1 + data[pos] % 3;
    std::size_t length = size - pos - 1;
    std::size_t start = pos + 1;
    if (size - pos >= 3) {
      length = static_cast<std::size_t>(data[pos + 1]) | (static_cast<std::size_t>(data[pos + 2]) << 8);
      start = pos + 3;
      if (length > size - start) length = size - start;
    }
    const std::span<const std::uint8_t> packet(data + start, length);
    // Any bytes as a room ticket: read without a fault, and never taken.
    const std::string_view asTicket(reinterpret_cast<const char*>(packet.data()), packet.size());
    if (TicketVerifier("fuzz-secret").Verify(asTicket, "1", 0) == TicketVerifier::Result::Valid) __builtin_trap();
    // The relay's in-place check must accept exactly what the full decoder accepts.
    if (ReadStreamInPlace(packet).has_value() != Decode<StreamMsg>(packet).has_value()) __builtin_trap();
    service.OnPacket(peer, packet, now);
    now += 7;
    if ((data[pos] & 0x80) != 0) service.Tick(now += 1000);
    if ((data[pos] & 0x40) != 0) service.OnDisconnect(peer, now), service.OnConnect(peer, now);
    pos = start + length;
  }
  service.Tick(now + 10'000'000);
  return 0;
}
