#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/rooms/LogSink.h"
#include "engine/net/rooms/Messages.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/net/rooms/Room.h"
#include "engine/net/rooms/RoomCallbacks.h"
#include "engine/net/rooms/ServerClock.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine::rooms {

struct JoinRandomParams {
  Properties expectedCustomProperties;
  std::uint8_t expectedMaxPlayers = 0;
  MatchmakingMode matchmakingMode = MatchmakingMode::FillRoom;
  std::optional<TypedLobby> lobby;  // none: the lobby the client is in
  std::string lobbyFilter;
};

// The client of the room service. One connection, driven by the caller's
// main loop: Service() once per frame receives and dispatches (every callback
// happens inside it), SendOutgoing() once per frame writes the streams that
// are due and flushes. While message dispatch is paused (a scene is loading)
// Service() keeps the connection alive and holds incoming messages back.
class RoomClient {
 public:
  enum class State { Disconnected, Connecting, ConnectedToMaster, Joining, InRoom, Leaving, Disconnecting };

  RoomClient();
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  RoomCallbacks callbacks;

  void SetLogSink(LogSink sink) { log_ = sink ? std::move(sink) : StderrLogSink(); }
  // Called for every networked object as it comes into being, local or
  // remote, so the game builds it from PrefabPath() and binds its handlers.
  void SetInstantiateHandler(std::function<void(NetworkView&)> handler) { onInstantiate_ = std::move(handler); }
  void SetSerializationRate(int perSecond);
  void SetMessageQueueRunning(bool running) { queueRunning_ = running; }
  // How long the service may stay silent, from the handshake on, before the
  // connection counts as lost (onDisconnected with DisconnectReason::Timeout);
  // applies from the next Connect. The server gives a silent client up after its own
  // --peer-timeout-ms, 10 s by default, like this.
  void SetPeerTimeoutMs(std::uint32_t ms) { peerTimeoutMs_ = ms < 1000 ? 1000 : ms; }
  bool IsMessageQueueRunning() const { return queueRunning_; }
  // Whether a connection that times out in a room keeps the room for a rejoin (see
  // RoomKeptForRejoin) instead of leaving it; off by default.
  void KeepRoomOnTimeout(bool keep) { keepRoomOnTimeout_ = keep; }

  // Starts connecting; onConnectedToMaster or onDisconnected follows.
  //
  // Where the room service verifies players (the default wherever it has a
  // ticket secret), `userId` is welcomed only with the room ticket the
  // backend issued for it: the game asks the backend's `GET rooms-ticket`
  // (with its bearer token) just before connecting and passes the answer's
  // "ticket" as `ticket` and its "user_id" as `userId`. A ticket lives a few
  // minutes, so a reconnection asks for a fresh one. A missing, forged,
  // expired or other player's ticket ends in onDisconnected with
  // DisconnectReason::Unverified. A server started with
  // --allow-unverified-users ignores the ticket and takes userId as given.
  bool Connect(const std::string& host, std::uint16_t port, const std::string& userId, const std::string& ticket = {});
  void Disconnect();

  void Service();
  void SendOutgoing();
  // The UDP socket under the connection (-1 before the first Connect), for
  // a caller that waits on it (poll, epoll) and calls Service() when it is
  // readable, as a phone's network stack wakes an app, instead of spinning.
  int SocketHandle() const;

  void JoinLobby(const TypedLobby& lobby = {});
  void ListRooms(const TypedLobby& lobby = {});
  void CreateRoom(const std::string& name, const RoomOptions& options, std::optional<TypedLobby> lobby = {});
  void JoinRoom(const std::string& name);
  void JoinOrCreateRoom(const std::string& name, const RoomOptions& options, std::optional<TypedLobby> lobby = {});
  void JoinRandomRoom(const JoinRandomParams& params);
  void JoinRandomOrCreateRoom(const JoinRandomParams& params, const std::string& roomName, const RoomOptions& options);
  // Also gives up a room kept after a lost connection (onLeftRoom follows at once).
  void LeaveRoom(bool becomeInactive = false);
  // Back into the room last left as inactive (or lost with the connection),
  // as the same actor, while the room's player time to live lasts. False
  // when there is no such room to go back to.
  bool RejoinRoom();
  void SetRoomProperties(const Properties& properties);
  // The master's: opens or closes the room to joining and shows or hides it in its lobby.
  void SetRoomFlags(bool isOpen, bool isVisible);
  void RequestStats();

  State GetState() const { return state_; }
  bool IsConnected() const { return state_ != State::Disconnected && state_ != State::Connecting; }
  bool IsConnectedAndReady() const { return state_ == State::ConnectedToMaster || state_ == State::InRoom; }
  bool InLobby() const { return inLobby_; }
  bool InRoom() const { return state_ == State::InRoom && room_ != nullptr; }
  // The connection timed out in a room that keeps inactive players, with KeepRoomOnTimeout
  // on: CurrentRoom() and the networked objects stay until RejoinRoom takes the client back
  // in or LeaveRoom gives up.
  bool RoomKeptForRejoin() const { return roomKept_; }
  bool IsMasterClient() const { return InRoom() && room_->MasterClientActor() == localActor_; }
  const Room* CurrentRoom() const { return room_.get(); }
  std::int32_t LocalActorNumber() const { return room_ ? localActor_ : 0; }
  const Player* LocalPlayer() const { return room_ ? room_->FindPlayer(localActor_) : nullptr; }
  const std::string& UserId() const { return userId_; }

  // Networked objects. Instantiate returns the new view after the
  // instantiate handler has run on it, or nullptr when not in a room.
  NetworkView* Instantiate(const std::string& prefabPath, Vec3 position, Quat rotation);
  NetworkView* InstantiateRoomObject(const std::string& prefabPath, Vec3 position, Quat rotation);  // master only
  bool Destroy(NetworkView& view);
  // Objects placed in a scene: the same id on every client, controlled by
  // the master; any member may send remote calls through them.
  NetworkView* RegisterSceneView(std::uint32_t viewId);
  void UnregisterSceneView(std::uint32_t viewId);
  NetworkView* FindView(std::uint32_t viewId);

  // The room server's clock, one for every member of its rooms: the client
  // asks for it as it connects and then every few seconds (see ServerClock).
  // ServerTimeMs() never goes backwards while this client lives; it is 0
  // until the first answer. Relayed calls and records carry the server's time
  // of relay in MessageInfo::serverTimeMs, on the same clock.
  bool HasServerTime() const { return serverClock_.HasTime(); }
  double ServerTimeMs() const;
  double RoundTripMs() const { return serverClock_.RoundTripMs(); }

  std::uint64_t StaleStreamsDropped() const { return staleStreams_; }
  // UDP payload bytes this client has sent and received, ENet's headers included.
  std::uint64_t BytesSent() const;
  std::uint64_t BytesReceived() const;

 private:
  friend class NetworkView;
  struct Incoming {
    std::vector<std::uint8_t> bytes;
    bool disconnected = false;
    DisconnectReason reason = DisconnectReason::None;
  };

  void SendRpc(NetworkView& view, const std::string& method, RpcTarget target, Values args);
  template <class Msg>
  void Send(const Msg& message, bool reliable = true);
  void Pump();
  void Dispatch(const Incoming& in);
  bool DispatchPacket(const std::vector<std::uint8_t>& bytes);
  void HandleDisconnected(DisconnectReason reason);
  void DropRoom();
  void DropObjectsOfActorsGone(const RoomSnapshot& room);
  void DestroyView(std::uint32_t viewId);
  NetworkView* CreateLocalObject(const std::string& prefabPath, Vec3 position, Quat rotation, bool roomObject);
  void Log(LogLevel level, const std::string& text) const { log_(level, text); }

  // Time requests: a few in quick succession after the welcome, then one now and then.
  static constexpr int kQuickTimeRequests = 5;
  static constexpr std::chrono::milliseconds kQuickTimeRequestInterval{200};
  static constexpr std::chrono::milliseconds kTimeRequestInterval{2000};
  void SendTimeRequestIfDue(std::chrono::steady_clock::time_point now);
  // Takes a time answer as it comes off the connection, so that neither a
  // paused queue nor the wait for dispatch counts as round trip. False when
  // the packet is not a well-formed answer.
  bool TakeTimeReply(std::span<const std::uint8_t> bytes, std::chrono::steady_clock::time_point receivedAt);
  // The stamp of what runs or is written here.
  double LocalMessageStamp() const { return HasServerTime() ? ServerTimeMs() : 0.0; }

  void SendJoinRandom(const JoinRandomParams& params, bool createIfNoMatch, const std::string& roomName,
                      const RoomOptions& options);

  LogSink log_ = StderrLogSink();
  std::function<void(NetworkView&)> onInstantiate_;
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  State state_ = State::Disconnected;
  bool inLobby_ = false;
  bool queueRunning_ = true;
  std::string userId_;
  std::string requestedUserId_;
  std::string ticket_;
  std::uint32_t peerTimeoutMs_ = 10000;
  std::uint32_t connectStartedAt_ = 0;  // ENet time
  std::unique_ptr<Room> room_;
  std::string rejoinRoomName_;
  std::string rejoinToken_;
  bool keepRoomOnTimeout_ = false;
  bool roomKept_ = false;
  std::int32_t localActor_ = 0;
  std::uint32_t nextViewNumber_ = 1;
  std::map<std::uint32_t, std::unique_ptr<NetworkView>> views_;
  std::vector<std::unique_ptr<NetworkView>> graveyard_;  // destroyed during dispatch, freed next frame
  std::deque<Incoming> incoming_;
  std::chrono::steady_clock::duration serializeInterval_ = std::chrono::milliseconds(50);
  std::chrono::steady_clock::time_point nextSerialize_{};
  std::uint64_t staleStreams_ = 0;
  ServerClock serverClock_;
  int timeRequestsSent_ = 0;  // on this connection
  std::chrono::steady_clock::time_point nextTimeRequest_ = std::chrono::steady_clock::time_point::max();
};

}  // namespace engine::rooms
