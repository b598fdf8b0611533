#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::net {

struct SocketIoPacketDecodeResult;

// One Socket.IO 5 packet, carried in an Engine.IO message:
//   <type>[<namespace>,][<ack id>][<JSON payload>]
// Binary packets (types 5 and 6) are not supported and never decoded.
struct SocketIoPacket {
  enum class Type { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6 };

  Type type = Type::Event;
  std::string nameSpace = "/";
  std::optional<std::int64_t> ackId;
  // Discarded (is_discarded()) when the packet has no payload.
  nlohmann::ordered_json payload = nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);

  // Refuses anything malformed: unknown or binary type, bad ack id, bad
  // JSON, or a payload of the wrong shape for the type.
  static SocketIoPacketDecodeResult Decode(std::string_view text);
  std::string Encode() const;

  bool HasPayload() const { return !payload.is_discarded(); }
};

struct SocketIoPacketDecodeResult {
  std::optional<SocketIoPacket> packet;
  std::string error;  // why the text was refused, when packet is empty
};

}  // namespace engine::net
