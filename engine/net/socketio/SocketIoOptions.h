#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::net {

// How a SocketIoClient connects. The defaults are the usual Socket.IO client
// defaults: reconnect forever, first after about 1 s, then backing off to 5 s.
struct SocketIoOptions {
  // Engine.IO endpoint path on the server.
  std::string path = "/socket.io/";
  // Sent with every CONNECT; a server's middleware may refuse it. Null sends none.
  nlohmann::ordered_json auth = nullptr;

  bool reconnection = true;
  // 0 retries forever.
  int reconnectionAttempts = 0;
  std::chrono::milliseconds reconnectionDelay{1000};
  std::chrono::milliseconds reconnectionDelayMax{5000};
  double randomizationFactor = 0.5;

  // Time allowed from the start of an attempt until the namespace is joined.
  std::chrono::milliseconds connectTimeout{20000};

  // wss only: certificates are always verified against the system's
  // authorities; a file of extra trusted authorities (PEM) may be added.
  std::string extraCertificateAuthorityFile;

  // Largest WebSocket message accepted from the server.
  std::size_t maxMessageBytes = 16 * 1024 * 1024;
};

}  // namespace engine::net
