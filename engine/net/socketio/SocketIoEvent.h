#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::net {

// An event received from the server, as handed to the main thread.
struct SocketIoEvent {
  std::string name;
  // Every argument after the name, always an array (possibly empty).
  nlohmann::ordered_json arguments = nlohmann::ordered_json::array();
  // Set when the server asked for an acknowledgement (see SocketIoClient::Acknowledge).
  std::optional<std::int64_t> ackId;
};

}  // namespace engine::net
