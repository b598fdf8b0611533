#pragma once
#include <cstdint>
#include <span>

#include "engine/net/rooms/Protocol.h"

namespace pickleball::rooms {

using PeerId = std::uint32_t;

// Where the room logic sends packets; ENet in the server, a recorder in tests.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual void Send(PeerId peer, std::span<const std::uint8_t> bytes, bool reliable) = 0;
  // The same packet to several peers.
  virtual void SendMany(std::span<const PeerId> peers, std::span<const std::uint8_t> bytes, bool reliable) {
    for (PeerId p : peers) Send(p, bytes, reliable);
  }
  // Ends the connection at once; the logic forgets the peer before calling this.
  virtual void Drop(PeerId peer, engine::rooms::DisconnectReason reason) = 0;
};

}  // namespace pickleball::rooms
