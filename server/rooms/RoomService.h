#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/rooms/LogSink.h"
#include "engine/net/rooms/Messages.h"
#include "server/rooms/LogThrottle.h"
#include "server/rooms/RoomDirectory.h"
#include "server/rooms/ServerCounters.h"
#include "server/rooms/ServerLimits.h"
#include "server/rooms/ServerRoom.h"
#include "server/rooms/TicketVerifier.h"
#include "server/rooms/Transport.h"

namespace pickleball::rooms {

// The room service's logic: peers, lobbies, rooms, matchmaking and relaying.
// It never trusts a sender: every message is decoded with its length checked
// and every action is checked against the sender's place in its room. It is
// single-threaded and knows nothing of sockets (see Transport).
//
// With a ticket verifier a client is welcomed only under the user id its
// room ticket names; without one (a LAN game with no backend) every client is
// taken for the user id it claims.
class RoomService {
 public:
  RoomService(Transport& transport, ServerLimits limits, engine::rooms::LogSink log,
              std::shared_ptr<const TicketVerifier> verifier = nullptr);

  // Where tickets' expiry is compared; the system clock unless a test sets one.
  void SetUnixClock(std::function<std::int64_t()> unixSeconds) { unixSeconds_ = std::move(unixSeconds); }

  // False when the server is full; the caller then refuses the connection.
  bool OnConnect(PeerId peer, std::int64_t nowMs);
  void OnPacket(PeerId peer, std::span<const std::uint8_t> bytes, std::int64_t nowMs);
  void OnDisconnect(PeerId peer, std::int64_t nowMs);
  // Ends a peer's connection for a reason found outside the logic (a send queue over its limit).
  void Disconnect(PeerId peer, engine::rooms::DisconnectReason reason, std::int64_t nowMs);
  // Expires players who left as inactive; call a few times a second.
  void Tick(std::int64_t nowMs);

  const ServerCounters& Counters() const { return counters_; }
  // For the transport's own counts, which the stats report alongside.
  ServerCounters& MutableCounters() { return counters_; }
  // Lines that outside traffic causes go through here (see LogThrottle).
  void LogThrottled(engine::rooms::LogLevel level, const std::string& kind, const std::string& text, std::int64_t nowMs) {
    throttle_.Write(level, kind, text, nowMs);
  }
  std::size_t RoomCount() const { return rooms_.size(); }
  std::size_t PeerCount() const { return peers_.size(); }
  std::string StatsJson() const;

 private:
  struct Peer {
    PeerId id = 0;
    bool greeted = false;
    std::string userId;
    std::optional<engine::rooms::TypedLobby> lobby;
    std::string roomName;  // empty: not in a room
    ServerRoom* room = nullptr;
    std::int32_t actor = 0;
    std::int64_t connectedAtMs = 0;
    std::int64_t windowStartMs = 0;
    std::size_t messagesInWindow = 0;
  };

  void Handle(Peer& peer, engine::rooms::MessageType type, std::span<const std::uint8_t> bytes, std::int64_t nowMs);
  void DropPeer(PeerId peer, engine::rooms::DisconnectReason reason, std::int64_t nowMs);

  void OnHello(Peer& peer, const engine::rooms::HelloMsg& m, std::int64_t nowMs);
  void OnJoinLobby(Peer& peer, const engine::rooms::JoinLobbyMsg& m);
  void OnCreateRoom(Peer& peer, const engine::rooms::CreateRoomMsg& m);
  void OnJoinRoom(Peer& peer, const engine::rooms::JoinRoomMsg& m);
  void OnJoinOrCreateRoom(Peer& peer, const engine::rooms::JoinOrCreateRoomMsg& m);
  void OnRejoinRoom(Peer& peer, const engine::rooms::RejoinRoomMsg& m);
  void OnJoinRandomRoom(Peer& peer, const engine::rooms::JoinRandomRoomMsg& m);
  void OnSetRoomProperties(Peer& peer, const engine::rooms::SetRoomPropertiesMsg& m);
  void OnSetRoomFlags(Peer& peer, const engine::rooms::SetRoomFlagsMsg& m);
  void OnInstantiate(Peer& peer, const engine::rooms::InstantiateMsg& m);
  void OnDestroy(Peer& peer, const engine::rooms::DestroyMsg& m);
  void OnRpc(Peer& peer, const engine::rooms::RpcMsg& m, std::int64_t nowMs);
  void OnStream(Peer& peer, std::span<const std::uint8_t> bytes, std::int64_t nowMs);
  void SendRoomList(Peer& peer, const engine::rooms::TypedLobby& lobby);

  // Shared by the join operations.
  std::optional<engine::rooms::ReturnCode> CheckOptions(const engine::rooms::RoomOptions& options) const;
  void CreateAndJoin(Peer& peer, const std::string& name, const engine::rooms::RoomOptions& options,
                     const engine::rooms::TypedLobby& lobby);
  std::optional<engine::rooms::ReturnCode> CheckJoinable(const Peer& peer, const ServerRoom& room) const;
  void JoinExisting(Peer& peer, ServerRoom& room, bool created);
  void SendRoomState(Peer& peer, ServerRoom& room, ServerRoom::Member& member, bool created, bool rejoined);
  std::string NewRejoinToken();
  void Leave(Peer& peer, bool becomeInactive, std::int64_t nowMs, bool notifyLeaver);
  void RemoveActor(ServerRoom& room, std::int32_t actor);
  void DeleteIfAbandoned(const std::string& roomName);
  void Fail(const Peer& peer, engine::rooms::Operation op, engine::rooms::ReturnCode code);
  void Refuse(const Peer& peer, const std::string& what);
  void Relisted(ServerRoom& room) { directory_.Update(room); }

  ServerRoom* RoomOf(const Peer& peer);
  engine::rooms::TypedLobby ChooseLobby(const Peer& peer, bool useCurrent, const engine::rooms::TypedLobby& given) const;
  bool PropertiesFit(const engine::rooms::Properties& props) const;
  std::string UniqueRoomName();

  template <class Msg>
  void SendTo(PeerId peer, const Msg& message, bool reliable = true);
  void SendBytes(PeerId peer, std::span<const std::uint8_t> bytes, bool reliable);
  void SendBytesMany(std::span<const PeerId> peers, std::span<const std::uint8_t> bytes, bool reliable);
  template <class Msg>
  void SendToAll(const std::vector<PeerId>& peers, const Msg& message, bool reliable = true);

  void Log(engine::rooms::LogLevel level, const std::string& text) const { log_(level, text); }

  Transport& transport_;
  ServerLimits limits_;
  engine::rooms::LogSink log_;
  std::unordered_map<PeerId, Peer> peers_;
  std::map<std::string, std::unique_ptr<ServerRoom>> rooms_;
  std::uint64_t nextRoomOrder_ = 1;
  std::uint64_t nextGeneratedUser_ = 1;
  std::mt19937_64 random_;
  ServerCounters counters_;
  std::vector<PeerId> scratchPeers_;
  std::shared_ptr<const TicketVerifier> verifier_;
  std::function<std::int64_t()> unixSeconds_;
  RoomDirectory directory_;
  LogThrottle throttle_;
  std::int64_t nowMs_ = 0;  // of the message being handled, for the lines it causes
};

}  // namespace pickleball::rooms
