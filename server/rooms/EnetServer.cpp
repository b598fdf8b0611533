#include "server/rooms/EnetServer.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <enet/time.h>
#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/net/rooms/EnetLibrary.h"
#include "engine/net/rooms/Protocol.h"

namespace pickleball::rooms {

using namespace engine::rooms;

namespace {

// Peer slots kept beyond the limits for peers ENet is still letting go of.
constexpr std::size_t kSpareSlots = 32;

PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

bool IsHalfOpen(const ENetPeer& peer) {
  return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
         peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

std::string AddressText(std::uint32_t host) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr address{};
  address.s_addr = host;
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

// ENet gives its intercept callback the host alone.
std::unordered_map<const ENetHost*, EnetServer*>& Servers() {
  static std::unordered_map<const ENetHost*, EnetServer*> servers;
  return servers;
}

}  // namespace

EnetServer::EnetServer(ServerLimits limits, LogSink log, std::shared_ptr<const TicketVerifier> verifier)
    : limits_(limits),
      log_(log ? std::move(log) : StderrLogSink()),
      service_(std::make_unique<RoomService>(*this, limits, log_, std::move(verifier))) {}

EnetServer::~EnetServer() {
  if (host_ != nullptr) {
    Servers().erase(host_);
    enet_host_destroy(host_);
  }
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
  if (limits_.maxPeers + limits_.maxHalfOpen + 1 > ENET_PROTOCOL_MAXIMUM_PEER_ID) {
    log_(LogLevel::Error, fmt::format("at most {} peers and half-open connections together per process",
                                      ENET_PROTOCOL_MAXIMUM_PEER_ID - 1));
    return false;
  }
  // Slots for the half-open handshakes too, so that a client over the limit
  // gets through its handshake and is told the server is full.
  const std::size_t slots =
      std::min<std::size_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID, limits_.maxPeers + limits_.maxHalfOpen + kSpareSlots);
  host_ = enet_host_create(&address, slots, kChannelCount, 0, 0);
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
  // A deeper socket buffer rides out bursts that would otherwise be lost
  // in the kernel while one poll's worth of events is handled; the kernel
  // caps it at net.core.rmem_max / wmem_max.
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, static_cast<int>(limits_.socketBufferBytes));
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, static_cast<int>(limits_.socketBufferBytes));
  host_->intercept = &EnetServer::Intercept;
  Servers()[host_] = this;
  halfOpenSinceMs_.assign(slots, 0);
  ENetAddress bound{};
  boundPort_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : port;
  lastTickMs_ = NowMs();
  return true;
}

int EnetServer::Intercept(ENetHost* host, ENetEvent*) {
  const auto it = Servers().find(host);
  return it != Servers().end() && it->second->RefuseConnectionRequest() ? 1 : 0;
}

bool EnetServer::RefuseConnectionRequest() {
  // A request carries no peer id yet and starts with a connect command.
  const std::uint8_t* data = host_->receivedData;
  const std::size_t length = host_->receivedDataLength;
  if (length < 2) return false;
  const std::uint16_t peerField = static_cast<std::uint16_t>((data[0] << 8) | data[1]);
  const std::uint16_t peerId = peerField & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || (peerField & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return false;
  const std::size_t commandAt = (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
  if (length < commandAt + sizeof(ENetProtocolConnect) ||
      (data[commandAt] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
    return false;
  }
  ENetProtocolConnect request;
  std::memcpy(&request, data + commandAt, sizeof request);

  const ENetAddress& from = host_->receivedAddress;
  std::size_t total = 0, fromAddress = 0;
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    const ENetPeer& peer = host_->peers[i];
    if (!IsHalfOpen(peer)) continue;
    // The same request again (a retry) is ENet's to ignore.
    if (peer.address.host == from.host && peer.address.port == from.port && peer.connectID == request.connectID) {
      return false;
    }
    ++total;
    if (peer.address.host == from.host) ++fromAddress;
  }
  if (total < limits_.maxHalfOpen && fromAddress < limits_.maxHalfOpenPerAddress) return false;
  ++service_->MutableCounters().halfOpenRefused;
  service_->LogThrottled(LogLevel::Warning, "half-open",
                         fmt::format("connection request from {} ignored: {} handshakes open, {} from that address",
                                     AddressText(from.host), total, fromAddress),
                         NowMs());
  return true;
}

void EnetServer::ExpireHandshakes(std::int64_t nowMs) {
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer& peer = host_->peers[i];
    if (!IsHalfOpen(peer)) {
      halfOpenSinceMs_[i] = 0;
      continue;
    }
    if (halfOpenSinceMs_[i] == 0) {
      halfOpenSinceMs_[i] = nowMs;
    } else if (nowMs - halfOpenSinceMs_[i] >= static_cast<std::int64_t>(limits_.handshakeTimeoutMs)) {
      halfOpenSinceMs_[i] = 0;
      ++service_->MutableCounters().halfOpenExpired;
      service_->LogThrottled(LogLevel::Warning, "half-open",
                             fmt::format("handshake from {} not completed in {} ms; given up",
                                         AddressText(peer.address.host), limits_.handshakeTimeoutMs),
                             nowMs);
      enet_peer_reset(&peer);
    }
  }
}

void EnetServer::GiveUpSilentPeers(std::int64_t nowMs) {
  // ENet's own time-out only looks when a resend is due, and resends back
  // off, so on its own it gives a peer up well after the time-out; silence
  // is measured here instead. Every client pings twice a second when idle.
  std::vector<PeerId> silent;
  for (const auto& [id, slot] : peers_) {
    if (ENET_TIME_DIFFERENCE(host_->serviceTime, slot.peer->lastReceiveTime) >= limits_.peerTimeoutMs) {
      silent.push_back(id);
    }
  }
  for (PeerId id : silent) service_->Disconnect(id, DisconnectReason::Timeout, nowMs);
}

void EnetServer::Poll(int timeoutMs) {
  if (host_ == nullptr) return;
  ENetEvent event;
  int result = enet_host_service(host_, &event, static_cast<enet_uint32>(timeoutMs));
  while (result > 0) {
    HandleEvent(event);
    DropOverLimit(NowMs());
    result = enet_host_service(host_, &event, 0);
  }
  const std::int64_t now = NowMs();
  DropOverLimit(now);
  if (now - lastTickMs_ >= 100) {
    lastTickMs_ = now;
    ExpireHandshakes(now);
    GiveUpSilentPeers(now);
    service_->Tick(now);
    DropOverLimit(now);
  }
  enet_host_flush(host_);
}

void EnetServer::HandleEvent(ENetEvent& event) {
  const std::int64_t now = NowMs();
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      const PeerId id = nextPeerId_++;
      event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
      const std::uint32_t address = event.peer->address.host;
      if (limits_.maxPeersPerAddress != 0 && peersPerAddress_[address] >= limits_.maxPeersPerAddress) {
        ++service_->MutableCounters().connectionsRefused;
        service_->LogThrottled(LogLevel::Warning, "address full",
                               fmt::format("peer {} refused: {} already holds {} connections", id,
                                           AddressText(address), peersPerAddress_[address]),
                               now);
        event.peer->data = nullptr;
        enet_peer_disconnect_now(event.peer, static_cast<enet_uint32>(DisconnectReason::TooManyFromAddress));
        return;
      }
      if (!service_->OnConnect(id, now)) {
        event.peer->data = nullptr;
        enet_peer_disconnect_now(event.peer, static_cast<enet_uint32>(DisconnectReason::ServerFull));
        return;
      }
      ++peersPerAddress_[address];
      peers_[id] = PeerSlot{event.peer};
      // ENet gives a peer up once a packet has gone unacknowledged for the
      // maximum, whatever the retries; the minimum equal to it keeps it from
      // giving up sooner.
      enet_peer_timeout(event.peer, 0, limits_.peerTimeoutMs, limits_.peerTimeoutMs);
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
      if (peers_.count(id) != 0) {
        Forget(event.peer);
        peers_.erase(id);
        service_->OnDisconnect(id, now);
      }
      event.peer->data = nullptr;
      return;
    }
    case ENET_EVENT_TYPE_NONE: return;
  }
}

void EnetServer::Forget(ENetPeer* peer) {
  const auto it = peersPerAddress_.find(peer->address.host);
  if (it != peersPerAddress_.end() && --it->second == 0) peersPerAddress_.erase(it);
}

std::size_t EnetServer::QueuedBytes(const ENetPeer* peer) {
  std::size_t bytes = 0;
  for (const ENetList* list : {&peer->outgoingCommands, &peer->sentReliableCommands}) {
    for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
      const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(it);
      if (command->packet != nullptr) bytes += command->fragmentLength;
    }
  }
  return bytes;
}

bool EnetServer::Admit(PeerSlot& slot, std::size_t bytes) {
  if (slot.overLimit) return false;
  slot.queuedEstimate += bytes;
  if (slot.queuedEstimate <= limits_.maxQueuedBytesPerPeer) return true;
  // Counted exactly only when the running total says it might be over.
  slot.queuedEstimate = QueuedBytes(slot.peer) + bytes;
  if (slot.queuedEstimate <= limits_.maxQueuedBytesPerPeer) return true;
  slot.overLimit = true;
  overLimit_.push_back(IdOf(slot.peer));
  return false;
}

void EnetServer::DropOverLimit(std::int64_t nowMs) {
  if (overLimit_.empty()) return;
  // Dropped here, between events, never in the middle of the logic's own walk over a room.
  std::vector<PeerId> ids;
  ids.swap(overLimit_);
  for (PeerId id : ids) service_->Disconnect(id, DisconnectReason::SendQueueFull, nowMs);
  malloc_trim(0);  // the dropped queues were the bulk of what the process held
}

void EnetServer::Send(PeerId peer, std::span<const std::uint8_t> bytes, bool reliable) {
  const auto it = peers_.find(peer);
  if (it == peers_.end() || !Admit(it->second, bytes.size())) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (enet_peer_send(it->second.peer, reliable ? kReliableChannel : kStreamChannel, packet) != 0) {
    enet_packet_destroy(packet);
  }
}

void EnetServer::SendMany(std::span<const PeerId> peers, std::span<const std::uint8_t> bytes, bool reliable) {
  // One packet, shared: ENet counts its references and frees it once sent to all.
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  for (PeerId peer : peers) {
    const auto it = peers_.find(peer);
    if (it != peers_.end() && Admit(it->second, bytes.size())) {
      enet_peer_send(it->second.peer, reliable ? kReliableChannel : kStreamChannel, packet);
    }
  }
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServer::Drop(PeerId peer, DisconnectReason reason) {
  const auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  ENetPeer* enetPeer = it->second.peer;
  Forget(enetPeer);
  peers_.erase(it);
  enetPeer->data = nullptr;
  enet_peer_disconnect_now(enetPeer, static_cast<enet_uint32>(reason));
}

void EnetServer::Shutdown() {
  if (host_ == nullptr) return;
  for (auto& [id, slot] : peers_) {
    slot.peer->data = nullptr;
    enet_peer_disconnect_now(slot.peer, static_cast<enet_uint32>(DisconnectReason::ServerShutdown));
  }
  peers_.clear();
  peersPerAddress_.clear();
  enet_host_flush(host_);
}

}  // namespace pickleball::rooms
