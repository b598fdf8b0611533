#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// One Engine.IO 4 packet as it travels in a WebSocket text frame: a digit
// for the type followed by the data.
struct EngineIoPacket {
  enum class Type { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

  Type type = Type::Noop;
  std::string data;

  // Empty when the frame does not start with a known packet type.
  static std::optional<EngineIoPacket> Decode(std::string_view frame);
  std::string Encode() const;
};

}  // namespace engine::net
