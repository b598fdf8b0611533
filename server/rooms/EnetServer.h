#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/rooms/LogSink.h"
#include "server/rooms/RoomService.h"
#include "server/rooms/ServerLimits.h"
#include "server/rooms/TicketVerifier.h"
#include "server/rooms/Transport.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace pickleball::rooms {

// Runs RoomService on an ENet host: one UDP socket, one ENet peer per client.
// Before ENet spends a peer slot on a connection request it checks the
// half-open bounds (in total and per address); a connection that completes
// over the peer limit or its address's cap is told why and let go at once,
// so no request goes unanswered while the server is full. A peer whose
// queue of unsent and unacknowledged data goes over its limit is dropped.
class EnetServer : public Transport {
 public:
  EnetServer(ServerLimits limits, engine::rooms::LogSink log, std::shared_ptr<const TicketVerifier> verifier = nullptr);
  ~EnetServer() override;
  EnetServer(const EnetServer&) = delete;
  EnetServer& operator=(const EnetServer&) = delete;

  // Port 0 lets the system choose; BoundPort() tells which.
  bool Listen(const std::string& bindAddress, std::uint16_t port);
  std::uint16_t BoundPort() const { return boundPort_; }

  // Waits up to timeoutMs for traffic, handles everything that came, sends what is queued.
  void Poll(int timeoutMs);
  // Tells every client goodbye.
  void Shutdown();

  RoomService& Service() { return *service_; }

  void Send(PeerId peer, std::span<const std::uint8_t> bytes, bool reliable) override;
  void SendMany(std::span<const PeerId> peers, std::span<const std::uint8_t> bytes, bool reliable) override;
  void Drop(PeerId peer, engine::rooms::DisconnectReason reason) override;

 private:
  struct PeerSlot {
    _ENetPeer* peer = nullptr;
    std::size_t queuedEstimate = 0;  // bytes queued since the last exact count, at most
    bool overLimit = false;
  };

  void HandleEvent(_ENetEvent& event);
  // True when the datagram is a connection request over the half-open bounds, which ENet then never sees.
  bool RefuseConnectionRequest();
  static int Intercept(_ENetHost* host, _ENetEvent* event);
  void ExpireHandshakes(std::int64_t nowMs);
  void GiveUpSilentPeers(std::int64_t nowMs);
  bool Admit(PeerSlot& slot, std::size_t bytes);
  void DropOverLimit(std::int64_t nowMs);
  void Forget(_ENetPeer* peer);
  static std::size_t QueuedBytes(const _ENetPeer* peer);
  static std::int64_t NowMs();

  ServerLimits limits_;
  engine::rooms::LogSink log_;
  std::unique_ptr<RoomService> service_;
  _ENetHost* host_ = nullptr;
  std::uint16_t boundPort_ = 0;
  PeerId nextPeerId_ = 1;
  std::unordered_map<PeerId, PeerSlot> peers_;
  std::unordered_map<std::uint32_t, std::size_t> peersPerAddress_;
  std::vector<std::int64_t> halfOpenSinceMs_;  // by ENet peer slot; 0: not half-open
  std::vector<PeerId> overLimit_;
  std::int64_t lastTickMs_ = 0;
};

}  // namespace pickleball::rooms
