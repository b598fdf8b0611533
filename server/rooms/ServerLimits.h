#pragma once
#include <cstddef>
#include <cstdint>

namespace pickleball::rooms {

// What one peer or one room may use. Every field is a command-line setting
// of pickleball-rooms.
struct ServerLimits {
  std::size_t maxPeers = 4000;  // one ENet host serves at most 4095 peers, half-open ones included
  std::size_t maxPeersPerAddress = 64;      // connected peers from one IP address; 0: no cap
  std::size_t maxHalfOpen = 64;             // connection requests whose handshake is not complete
  std::size_t maxHalfOpenPerAddress = 4;
  std::uint32_t handshakeTimeoutMs = 3000;  // a handshake not complete by then is given up
  std::size_t maxQueuedBytesPerPeer = 1024 * 1024;  // waiting to be sent or acknowledged
  std::size_t maxRooms = 2500;
  std::uint8_t maxPlayersPerRoom = 16;
  std::size_t maxPacketBytes = 16 * 1024;
  std::size_t maxMessagesPerSecond = 600;  // per peer
  std::size_t maxPropertiesPerRoom = 64;
  std::size_t maxPropertyBytes = 8 * 1024;  // all of a room's properties together
  std::size_t maxObjectsPerRoom = 256;
  std::size_t maxBufferedCallsPerRoom = 512;
  std::size_t maxBufferedBytesPerRoom = 256 * 1024;
  std::size_t maxNameLength = 64;  // rooms and lobbies
  std::size_t maxUserIdLength = 64;
  std::size_t maxMethodNameLength = 64;
  std::size_t maxPrefabPathLength = 256;
  std::size_t maxFilterLength = 512;
  std::uint32_t maxPlayerTtlMs = 5 * 60 * 1000;
  std::uint32_t helloTimeoutMs = 5000;   // a peer that has not said hello by then is dropped
  std::size_t socketBufferBytes = 4 * 1024 * 1024;  // the UDP socket's receive and send buffers
  std::uint32_t peerTimeoutMs = 10000;   // silence after which a peer is given up
};

}  // namespace pickleball::rooms
