#pragma once

#include <string>
#include <string_view>

namespace engine::net {

// Where a Socket.IO server listens, read from a ws://, wss://, http:// or
// https:// address. The secure schemes mean TLS.
struct ServerAddress {
  bool secure = false;
  std::string host;  // without brackets for IPv6 literals
  std::string port;
  std::string path;   // "/" when the address gives none
  std::string query;  // without the '?'

  // Throws std::invalid_argument for anything else, with the reason.
  static ServerAddress Parse(std::string_view address);

  // The request target of the Engine.IO WebSocket: `enginePath` with exactly one slash on
  // each end, the protocol parameters, then the address's own query.
  std::string EngineIoTarget(std::string_view enginePath) const;

  // Host header value: the host, bracketed if IPv6, with the port unless it is the scheme's default.
  std::string HostHeader() const;
};

}  // namespace engine::net
