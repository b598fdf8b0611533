#include "server/rooms/EnetServer.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/net/rooms/EnetLibrary.h"
#include "engine/net/rooms/Protocol.h"

namespace pickleball::rooms {

using namespace engine::rooms;

namespace {

PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

}  // namespace

EnetServer::EnetServer(ServerLimits limits, LogSink log)
    : limits_(limits), log_(log ? std::move(log) : StderrLogSink()), service_(std::make_unique<RoomService>(*this, limits, log_)) {}

EnetServer::~EnetServer() {
  if (host_ != nullptr) enet_host_destroy(host_);
}

std::int64_t EnetServer::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool EnetServer::Listen(const std::string& bindAddress, std::uint16_t port) {
  if (!EnsureEnetInitialised()) {
    log_(LogLevel::Error, "network library failed to initialise");
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
    log_(LogLevel::Error, fmt::format("bind address {} is not an IPv4 address", bindAddress));
    return false;
  }
  address.port = port;
  if (limits_.maxPeers + 1 > ENET_PROTOCOL_MAXIMUM_PEER_ID) {
    log_(LogLevel::Error, fmt::format("at most {} peers per process", ENET_PROTOCOL_MAXIMUM_PEER_ID - 1));
    return false;
  }
  // One spare slot so that a client over the limit is told the server is full.
  host_ = enet_host_create(&address, limits_.maxPeers + 1, kChannelCount, 0, 0);
  if (host_ == nullptr) {
    log_(LogLevel::Error, fmt::format("cannot listen on {}:{}", bindAddress, port));
    return false;
  }
  // ENet silently discards a packet above its own maximum, so that maximum
  // sits well above ours: anything between the two reaches RoomService,
  // which drops the sender. Bigger ones are never acknowledged and the
  // sender times out on its own.
  host_->maximumPacketSize = std::max<std::size_t>(256 * 1024, limits_.maxPacketBytes * 4);
  host_->maximumWaitingData = host_->maximumPacketSize * 2;
  ENetAddress bound{};
  boundPort_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : port;
  lastTickMs_ = NowMs();
  return true;
}

void EnetServer::Poll(int timeoutMs) {
  if (host_ == nullptr) return;
  ENetEvent event;
  int result = enet_host_service(host_, &event, static_cast<enet_uint32>(timeoutMs));
  while (result > 0) {
    HandleEvent(&event);
    result = enet_host_service(host_, &event, 0);
  }
  const std::int64_t now = NowMs();
  if (now - lastTickMs_ >= 100) {
    lastTickMs_ = now;
    service_->Tick(now);
  }
  enet_host_flush(host_);
}

void EnetServer::HandleEvent(void* raw) {
  ENetEvent& event = *static_cast<ENetEvent*>(raw);
  const std::int64_t now = NowMs();
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      const PeerId id = nextPeerId_++;
      event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
      if (!service_->OnConnect(id, now)) {
        enet_peer_disconnect_now(event.peer, static_cast<enet_uint32>(DisconnectReason::ServerFull));
        return;
      }
      peers_[id] = event.peer;
      enet_peer_timeout(event.peer, 0, limits_.peerTimeoutMs / 2, limits_.peerTimeoutMs);
      return;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      const PeerId id = IdOf(event.peer);
      if (peers_.count(id) != 0) {
        service_->OnPacket(id, std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength), now);
      }
      enet_packet_destroy(event.packet);
      return;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      const PeerId id = IdOf(event.peer);
      if (peers_.erase(id) != 0) service_->OnDisconnect(id, now);
      event.peer->data = nullptr;
      return;
    }
    case ENET_EVENT_TYPE_NONE: return;
  }
}

void EnetServer::Send(PeerId peer, std::span<const std::uint8_t> bytes, bool reliable) {
  const auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (enet_peer_send(it->second, reliable ? kReliableChannel : kStreamChannel, packet) != 0) enet_packet_destroy(packet);
}

void EnetServer::SendMany(std::span<const PeerId> peers, std::span<const std::uint8_t> bytes, bool reliable) {
  // One packet, shared: ENet counts its references and frees it once sent to all.
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  for (PeerId peer : peers) {
    const auto it = peers_.find(peer);
    if (it != peers_.end()) enet_peer_send(it->second, reliable ? kReliableChannel : kStreamChannel, packet);
  }
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServer::Drop(PeerId peer, DisconnectReason reason) {
  const auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  ENetPeer* enetPeer = it->second;
  peers_.erase(it);
  enetPeer->data = nullptr;
  enet_peer_disconnect_now(enetPeer, static_cast<enet_uint32>(reason));
}

void EnetServer::Shutdown() {
  if (host_ == nullptr) return;
  for (auto& [id, peer] : peers_) {
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectReason::ServerShutdown));
  }
  peers_.clear();
  enet_host_flush(host_);
}

}  // namespace pickleball::rooms
