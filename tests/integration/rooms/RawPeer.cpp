/*
 * Drives one ENet client connection by hand. Packets and connection events are handled only while
 * Pump runs: it services the host and hands events to HandleEvent, which sets the flags and queues
 * received packets, and WaitFor searches that queue between pumps. There is no background thread,
 * so a test that stops pumping also stops answering the server.
 */
#include "RawPeer.h"

#include <chrono>

#include "engine/net/rooms/EnetLibrary.h"

namespace rooms_test {

using namespace engine::rooms;

// Blocks for up to three seconds. A failed connect is not reported here, so callers check
// Connected().
RawPeer::RawPeer(std::uint16_t port, const char* fromAddress) {
  EnsureEnetInitialised();
  ENetAddress local{};
  if (fromAddress != nullptr) enet_address_set_host_ip(&local, fromAddress);
  host_ = enet_host_create(fromAddress != nullptr ? &local : nullptr, 1, kChannelCount, 0, 0);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!connected_ && std::chrono::steady_clock::now() < deadline) Pump(10);
}

RawPeer::~RawPeer() {
  if (host_ == nullptr) return;
  // Sends the notice immediately, since nothing services the host afterwards.
  if (peer_ != nullptr && connected_ && !disconnected_) enet_peer_disconnect_now(peer_, 0);
  enet_host_destroy(host_);
}

void RawPeer::Vanish() {
  enet_host_destroy(host_);  // frees the connection without sending anything
  // Null makes the destructor return early instead of destroying the host twice. Pumping or
  // sending is no longer possible after this.
  host_ = nullptr;
  peer_ = nullptr;
}

void RawPeer::HandleEvent(const ENetEvent& e) {
  switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT: connected_ = true; break;
    case ENET_EVENT_TYPE_RECEIVE:
      // Copied first, because the packet's memory goes with the destroy below.
      received_.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
      enet_packet_destroy(e.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      disconnected_ = true;
      disconnectData_ = e.data;
      break;
    case ENET_EVENT_TYPE_NONE: break;
  }
}

void RawPeer::Pump(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  ENetEvent e;
  // Services at least once, even for 0 ms.
  do {
    while (enet_host_service(host_, &e, 1) > 0) HandleEvent(e);
  } while (std::chrono::steady_clock::now() < deadline);
}

void RawPeer::SendBytes(const std::vector<std::uint8_t>& bytes, bool reliable) {
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  // ENet takes over the packet only when the send succeeds; otherwise it has to be freed here.
  if (enet_peer_send(peer_, reliable ? kReliableChannel : kStreamChannel, p) != 0) enet_packet_destroy(p);
  enet_host_flush(host_);
}

std::optional<std::vector<std::uint8_t>> RawPeer::WaitFor(MessageType type, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    for (auto it = received_.begin(); it != received_.end(); ++it) {
      const auto header = PeekHeader(*it);
      if (header && header->type == type) {
        std::vector<std::uint8_t> bytes = std::move(*it);
        // Also discards the packets before the match, so waits must follow the order of arrival.
        // Later packets stay queued.
        received_.erase(received_.begin(), it + 1);
        return bytes;
      }
    }
    // Checked after the search, so a packet that came just before a drop is still found.
    if (std::chrono::steady_clock::now() >= deadline || disconnected_) return std::nullopt;
    Pump(5);
  }
}

}  // namespace rooms_test
