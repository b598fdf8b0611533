/*
 * Converts Socket.IO packets to and from their text form. Decode reads the text once from left to
 * right, advancing one index past type, namespace and ack id, and then checks that the remaining
 * JSON suits the type. Encode writes the same parts in the same order but does not check the
 * payload's shape.
 */
#include "SocketIoPacket.h"

namespace engine::net {
namespace {

using Json = nlohmann::ordered_json;

SocketIoPacketDecodeResult Refuse(std::string why) {
  return SocketIoPacketDecodeResult{std::nullopt, std::move(why)};
}

// OnMessage in the connection relies on these shapes when it indexes an event's payload without
// checking again.
bool PayloadFitsType(SocketIoPacket::Type type, const Json& payload, bool present) {
  switch (type) {
    case SocketIoPacket::Type::Connect:
      return !present || payload.is_object();
    case SocketIoPacket::Type::Disconnect:
      return !present;
    case SocketIoPacket::Type::Event:
      return present && payload.is_array() && !payload.empty() && payload[0].is_string();
    case SocketIoPacket::Type::Ack:
      return present && payload.is_array();
    case SocketIoPacket::Type::ConnectError:
      return present && (payload.is_object() || payload.is_string());
    default:
      return false;
  }
}

}  // namespace

SocketIoPacketDecodeResult SocketIoPacket::Decode(std::string_view text) {
  if (text.empty() || text[0] < '0' || text[0] > '6') {
    return Refuse("unknown packet type");
  }
  SocketIoPacket packet;
  packet.type = static_cast<Type>(text[0] - '0');
  if (packet.type == Type::BinaryEvent || packet.type == Type::BinaryAck) {
    return Refuse("binary packets are not supported");
  }
  // For 2/admin,12["hi"] the namespace is "/admin", the ack id 12 and the payload starts at index
  // 10.
  std::size_t at = 1;

  if (at < text.size() && text[at] == '/') {
    const std::size_t comma = text.find(',', at);
    // Without a comma the namespace runs to the end, leaving no id or payload.
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    packet.nameSpace = std::string(text.substr(at, end - at));
    at = comma == std::string_view::npos ? text.size() : comma + 1;
  }

  const std::size_t digitsStart = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    ++at;
  }
  if (at > digitsStart) {
    // Ack ids are JavaScript numbers; anything beyond 15 digits is not one we sent.
    if (at - digitsStart > 15) {
      return Refuse("ack id too long");
    }
    // Fifteen digits at most, so the conversion cannot overflow.
    packet.ackId = std::stoll(std::string(text.substr(digitsStart, at - digitsStart)));
  }

  const bool present = at < text.size();
  if (present) {
    packet.payload = Json::parse(text.substr(at), nullptr, false);
    if (packet.payload.is_discarded()) {
      return Refuse("payload is not valid JSON");
    }
  }
  if (!PayloadFitsType(packet.type, packet.payload, present)) {
    return Refuse("payload does not fit the packet type");
  }
  if (packet.type == Type::Ack && !packet.ackId) {
    return Refuse("ack without an id");
  }
  return SocketIoPacketDecodeResult{std::move(packet), {}};
}

std::string SocketIoPacket::Encode() const {
  std::string text(1, static_cast<char>('0' + static_cast<int>(type)));
  if (nameSpace != "/") {
    text += nameSpace;
    text += ',';
  }
  if (ackId) {
    text += std::to_string(*ackId);
  }
  // Invalid UTF-8 is replaced, as the default handler would throw.
  if (HasPayload()) {
    text += payload.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return text;
}

}  // namespace engine::net
