#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/net/rooms/LogSink.h"
#include "server/rooms/RoomService.h"
#include "server/rooms/ServerLimits.h"
#include "server/rooms/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace pickleball::rooms {

// Runs RoomService on an ENet host: one UDP socket, one ENet peer per client.
class EnetServer : public Transport {
 public:
  EnetServer(ServerLimits limits, engine::rooms::LogSink log);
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
  void HandleEvent(void* event);
  static std::int64_t NowMs();

  ServerLimits limits_;
  engine::rooms::LogSink log_;
  std::unique_ptr<RoomService> service_;
  _ENetHost* host_ = nullptr;
  std::uint16_t boundPort_ = 0;
  PeerId nextPeerId_ = 1;
  std::unordered_map<PeerId, _ENetPeer*> peers_;
  std::int64_t lastTickMs_ = 0;
};

}  // namespace pickleball::rooms
