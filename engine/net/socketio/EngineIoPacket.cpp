/*
 * Converts between text frames and packets: "42abc" decodes to type 4, Message, with data "2abc",
 * and Encode puts the digit back.
 */
#include "EngineIoPacket.h"

namespace engine::net {

std::optional<EngineIoPacket> EngineIoPacket::Decode(std::string_view frame) {
  if (frame.empty() || frame[0] < '0' || frame[0] > '6') {
    return std::nullopt;
  }
  return EngineIoPacket{static_cast<Type>(frame[0] - '0'), std::string(frame.substr(1))};
}

std::string EngineIoPacket::Encode() const {
  std::string frame(1, static_cast<char>('0' + static_cast<int>(type)));
  frame += data;
  return frame;
}

}  // namespace engine::net
