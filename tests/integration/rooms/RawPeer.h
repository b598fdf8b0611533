#pragma once
#include <enet/enet.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/rooms/MessageCodec.h"

namespace rooms_test {

// A bare ENet connection speaking the protocol by hand, so a test can send
// what a well-behaved client never would.
class RawPeer {
 public:
  // fromAddress: the loopback address it connects from (127.0.0.1 when null).
  explicit RawPeer(std::uint16_t port, const char* fromAddress = nullptr);
  ~RawPeer();

  bool Connected() const { return connected_; }
  bool Disconnected() const { return disconnected_; }
  std::uint32_t DisconnectData() const { return disconnectData_; }

  void SendBytes(const std::vector<std::uint8_t>& bytes, bool reliable = true);
  template <class Msg>
  void Send(const Msg& m, bool reliable = true) {
    SendBytes(engine::rooms::Encode(m), reliable);
  }
  // Services the connection for up to timeoutMs or until a packet of `type` arrives.
  std::optional<std::vector<std::uint8_t>> WaitFor(engine::rooms::MessageType type, int timeoutMs = 3000);
  void Pump(int ms);
  // Goes away without a word, as a phone that lost its network does.
  void Vanish();

 private:
  void HandleEvent(const ENetEvent& e);

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool disconnected_ = false;
  std::uint32_t disconnectData_ = 0;
  std::vector<std::vector<std::uint8_t>> received_;
};

}  // namespace rooms_test
