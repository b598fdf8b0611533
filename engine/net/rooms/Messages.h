#pragma once
// The messages of the room protocol. Each lists its fields once in Visit; the
// same walk writes and reads it (see WireWriter, WireReader).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/rooms/Protocol.h"
#include "engine/net/rooms/Value.h"

namespace engine::rooms {

struct TypedLobby {
  std::string name;  // empty: the default lobby
  LobbyType type = LobbyType::Default;
  // The comma operator runs these calls from left to right, which keeps the field order fixed.
  template <class A> void Visit(A& a) { a(name), a(type); }
  // Name and type both count, so two lobbies of the same name but different types are not equal.
  friend bool operator==(const TypedLobby&, const TypedLobby&) = default;
};

struct RoomOptions {
  // A single byte, so 255 is the largest limit that can be asked for.
  std::uint8_t maxPlayers = 0;  // 0: no limit beyond the server's
  bool isVisible = true;
  bool isOpen = true;
  Properties customProperties;
  std::vector<std::string> propertiesListedInLobby;
  std::uint32_t playerTtlMs = 0;  // how long a player who left as inactive stays listed
  template <class A> void Visit(A& a) {
    a(maxPlayers), a(isVisible), a(isOpen), a(customProperties), a(propertiesListedInLobby), a(playerTtlMs);
  }
};

struct PlayerEntry {
  std::int32_t actorNumber = 0;
  std::string userId;
  bool isInactive = false;
  template <class A> void Visit(A& a) { a(actorNumber), a(userId), a(isInactive); }
};

// The full picture of a room, as sent in JoinedRoomMsg. Later changes have smaller messages of
// their own, such as PlayerEnteredMsg, PlayerLeftMsg and MasterChangedMsg.
struct RoomSnapshot {
  std::string name;
  TypedLobby lobby;
  std::uint8_t maxPlayers = 0;
  bool isVisible = true;
  bool isOpen = true;
  Properties customProperties;
  std::vector<std::string> propertiesListedInLobby;
  std::uint32_t playerTtlMs = 0;
  std::int32_t masterActor = 0;
  std::vector<PlayerEntry> players;
  template <class A> void Visit(A& a) {
    a(name), a(lobby), a(maxPlayers), a(isVisible), a(isOpen), a(customProperties), a(propertiesListedInLobby),
        a(playerTtlMs), a(masterActor), a(players);
  }
};

// Lighter than RoomSnapshot: it has a player count in place of the player entries.
struct RoomListEntry {
  std::string name;
  std::uint8_t playerCount = 0;
  std::uint8_t maxPlayers = 0;
  bool isOpen = true;
  Properties lobbyProperties;
  template <class A> void Visit(A& a) { a(name), a(playerCount), a(maxPlayers), a(isOpen), a(lobbyProperties); }
};

// ---- client to server ----

struct HelloMsg {
  // Encode writes this as the second byte of the packet and Decode compares it, so a packet of
  // another type is refused before any field is read.
  static constexpr MessageType kType = MessageType::Hello;
  std::string userId;  // empty: the server makes one up (only where it takes unverified users)
  std::string ticket;  // the backend's room ticket for userId; empty where the server takes unverified users
  template <class A> void Visit(A& a) { a(userId), a(ticket); }
};

struct JoinLobbyMsg {
  static constexpr MessageType kType = MessageType::JoinLobby;
  TypedLobby lobby;
  template <class A> void Visit(A& a) { a(lobby); }
};

struct LeaveLobbyMsg {
  static constexpr MessageType kType = MessageType::LeaveLobby;
  template <class A> void Visit(A&) {}
};

// Because useCurrentLobby starts as true, filling in the lobby has no effect until the sender also
// sets the flag to false.
struct CreateRoomMsg {
  static constexpr MessageType kType = MessageType::CreateRoom;
  std::string roomName;  // empty: the server names the room
  RoomOptions options;
  TypedLobby lobby;
  bool useCurrentLobby = true;  // ignore `lobby` and use the one the client is in, else the default
  template <class A> void Visit(A& a) { a(roomName), a(options), a(lobby), a(useCurrentLobby); }
};

struct JoinRoomMsg {
  static constexpr MessageType kType = MessageType::JoinRoom;
  std::string roomName;
  template <class A> void Visit(A& a) { a(roomName); }
};

// Takes back the place of a player who left as inactive (or lost the
// connection) while its time to live lasts. The token came with JoinedRoom.
struct RejoinRoomMsg {
  static constexpr MessageType kType = MessageType::RejoinRoom;
  // No actor number is sent; the room name and the token are all that identify the place being
  // claimed.
  std::string roomName;
  std::string rejoinToken;
  template <class A> void Visit(A& a) { a(roomName), a(rejoinToken); }
};

// Has the same wire layout as CreateRoomMsg, so only the type byte tells the two apart. The field
// lists are separate, and a change to one does not reach the other.
struct JoinOrCreateRoomMsg {
  static constexpr MessageType kType = MessageType::JoinOrCreateRoom;
  std::string roomName;
  RoomOptions options;
  TypedLobby lobby;
  bool useCurrentLobby = true;
  template <class A> void Visit(A& a) { a(roomName), a(options), a(lobby), a(useCurrentLobby); }
};

// The fields up to lobbyFilter describe the room being looked for; the last two describe the one
// to create. All of them are sent even when createIfNoMatch is false.
struct JoinRandomRoomMsg {
  static constexpr MessageType kType = MessageType::JoinRandomRoom;
  Properties expectedCustomProperties;  // compared with the lobby-listed properties
  std::uint8_t expectedMaxPlayers = 0;  // 0: any
  MatchmakingMode matchmakingMode = MatchmakingMode::FillRoom;
  TypedLobby lobby;
  bool useCurrentLobby = true;
  std::string lobbyFilter;  // see LobbyFilter
  bool createIfNoMatch = false;
  std::string roomName;  // for the room created when nothing matches
  RoomOptions options;
  template <class A> void Visit(A& a) {
    a(expectedCustomProperties), a(expectedMaxPlayers), a(matchmakingMode), a(lobby), a(useCurrentLobby),
        a(lobbyFilter), a(createIfNoMatch), a(roomName), a(options);
  }
};

struct LeaveRoomMsg {
  static constexpr MessageType kType = MessageType::LeaveRoom;
  // False leaves for good; true asks to stay listed as inactive, so that RejoinRoomMsg can take
  // the place back.
  bool becomeInactive = false;
  template <class A> void Visit(A& a) { a(becomeInactive); }
};

struct SetRoomPropertiesMsg {
  static constexpr MessageType kType = MessageType::SetRoomProperties;
  Properties properties;  // a nil value removes the key
  template <class A> void Visit(A& a) { a(properties); }
};

// Opens or closes the room to joining and lists it in its lobby or not; the
// master's to change. A finished match's room is closed and hidden so that
// matchmaking never sends anyone into it.
struct SetRoomFlagsMsg {
  static constexpr MessageType kType = MessageType::SetRoomFlags;
  bool isOpen = true;
  bool isVisible = true;
  template <class A> void Visit(A& a) { a(isOpen), a(isVisible); }
};

// Names no actor: owner and creator appear only in ObjectCreatedMsg, the server's counterpart.
struct InstantiateMsg {
  static constexpr MessageType kType = MessageType::Instantiate;
  std::uint32_t viewId = 0;
  std::string prefabPath;
  Vec3 position;
  Quat rotation;
  bool isRoomObject = false;
  template <class A> void Visit(A& a) { a(viewId), a(prefabPath), a(position), a(rotation), a(isRoomObject); }
};

struct DestroyMsg {
  static constexpr MessageType kType = MessageType::Destroy;
  std::uint32_t viewId = 0;
  template <class A> void Visit(A& a) { a(viewId); }
};

// The target and ranOnSender fields concern delivery and are absent from RpcEventMsg, which
// carries the sender's actor number instead.
struct RpcMsg {
  static constexpr MessageType kType = MessageType::Rpc;
  std::uint32_t viewId = 0;
  RpcTarget target = RpcTarget::All;
  bool ranOnSender = false;  // the sender has already run it
  std::string method;
  Values args;
  template <class A> void Visit(A& a) { a(viewId), a(target), a(ranOnSender), a(method), a(args); }
};

struct StreamMsg {
  static constexpr MessageType kType = MessageType::Stream;
  std::uint32_t viewId = 0;
  std::uint32_t sequence = 0;
  Values values;
  // ReadStreamInPlace reads this same layout by hand, two 32-bit numbers and then the values, so a
  // change here has to be made there as well.
  template <class A> void Visit(A& a) { a(viewId), a(sequence), a(values); }
};

struct StatsRequestMsg {
  static constexpr MessageType kType = MessageType::StatsRequest;
  template <class A> void Visit(A&) {}
};

// Asks for the server's time; answered at once with TimeReply. The stamp is
// the client's own, handed back untouched so that it can time the round trip.
struct TimeRequestMsg {
  static constexpr MessageType kType = MessageType::TimeRequest;
  std::int64_t clientTimeUs = 0;
  template <class A> void Visit(A& a) { a(clientTimeUs); }
};

struct ListRoomsMsg {
  static constexpr MessageType kType = MessageType::ListRooms;
  TypedLobby lobby;
  template <class A> void Visit(A& a) { a(lobby); }
};

// ---- server to client ----

struct WelcomeMsg {
  static constexpr MessageType kType = MessageType::Welcome;
  // Sent back because the client may have left it empty in HelloMsg, and then learns here which id
  // it was given.
  std::string userId;
  std::string serverVersion;
  template <class A> void Visit(A& a) { a(userId), a(serverVersion); }
};

struct JoinedLobbyMsg {
  static constexpr MessageType kType = MessageType::JoinedLobby;
  TypedLobby lobby;
  template <class A> void Visit(A& a) { a(lobby); }
};

// One message serves every kind of failed request, and operation tells which one it was. The code
// starts as Ok, so the sender has to set it.
struct OperationFailedMsg {
  static constexpr MessageType kType = MessageType::OperationFailed;
  Operation operation = Operation::JoinRoom;
  ReturnCode code = ReturnCode::Ok;
  std::string message;
  template <class A> void Visit(A& a) { a(operation), a(code), a(message); }
};

// The rejoin token belongs to one client, so this message has to be built for each recipient and
// cannot be encoded once and sent to several.
struct JoinedRoomMsg {
  static constexpr MessageType kType = MessageType::JoinedRoom;
  RoomSnapshot room;
  std::int32_t localActor = 0;
  bool created = false;
  bool rejoined = false;
  std::string rejoinToken;  // secret to this client; empty when the room keeps no inactive players
  template <class A> void Visit(A& a) { a(room), a(localActor), a(created), a(rejoined), a(rejoinToken); }
};

// Carries the whole entry because the others do not know the newcomer's userId yet; PlayerLeftMsg
// needs only the actor number.
struct PlayerEnteredMsg {
  static constexpr MessageType kType = MessageType::PlayerEntered;
  PlayerEntry player;
  template <class A> void Visit(A& a) { a(player); }
};

struct PlayerLeftMsg {
  static constexpr MessageType kType = MessageType::PlayerLeft;
  std::int32_t actorNumber = 0;
  // True means the player stays listed as inactive, so the entry is to be marked and not removed.
  bool becameInactive = false;
  template <class A> void Visit(A& a) { a(actorNumber), a(becameInactive); }
};

struct MasterChangedMsg {
  static constexpr MessageType kType = MessageType::MasterChanged;
  std::int32_t masterActor = 0;
  template <class A> void Visit(A& a) { a(masterActor); }
};

struct RoomPropertiesChangedMsg {
  static constexpr MessageType kType = MessageType::RoomPropertiesChanged;
  Properties changed;
  std::int32_t byActor = 0;
  template <class A> void Visit(A& a) { a(changed), a(byActor); }
};

struct RoomFlagsChangedMsg {
  static constexpr MessageType kType = MessageType::RoomFlagsChanged;
  bool isOpen = true;
  bool isVisible = true;
  std::int32_t byActor = 0;
  template <class A> void Visit(A& a) { a(isOpen), a(isVisible), a(byActor); }
};

struct LeftRoomMsg {
  static constexpr MessageType kType = MessageType::LeftRoom;
  template <class A> void Visit(A&) {}
};

struct ObjectCreatedMsg {
  static constexpr MessageType kType = MessageType::ObjectCreated;
  std::uint32_t viewId = 0;
  std::string prefabPath;
  Vec3 position;
  Quat rotation;
  std::int32_t ownerActor = 0;  // 0: owned by the room
  // Kept apart from the owner, so an object owned by the room, with ownerActor 0, can still tell
  // who made it.
  std::int32_t creatorActor = 0;
  template <class A> void Visit(A& a) { a(viewId), a(prefabPath), a(position), a(rotation), a(ownerActor), a(creatorActor); }
};

struct ObjectDestroyedMsg {
  static constexpr MessageType kType = MessageType::ObjectDestroyed;
  std::uint32_t viewId = 0;
  template <class A> void Visit(A& a) { a(viewId); }
};

// Relayed events carry the server's time when it relayed them (a kept call:
// when it was first relayed).
struct RpcEventMsg {
  static constexpr MessageType kType = MessageType::RpcEvent;
  std::uint32_t viewId = 0;
  std::int32_t senderActor = 0;
  std::int64_t serverTimeMs = 0;
  std::string method;
  Values args;
  template <class A> void Visit(A& a) { a(viewId), a(senderActor), a(serverTimeMs), a(method), a(args); }
};

struct StreamEventMsg {
  static constexpr MessageType kType = MessageType::StreamEvent;
  std::uint32_t viewId = 0;
  std::int32_t senderActor = 0;
  std::uint32_t sequence = 0;
  std::int64_t serverTimeMs = 0;
  Values values;  // last: the server relays them as they came (see EncodeStreamEvent)
  template <class A> void Visit(A& a) { a(viewId), a(senderActor), a(sequence), a(serverTimeMs), a(values); }
};

struct StatsReplyMsg {
  static constexpr MessageType kType = MessageType::StatsReply;
  // One string on the wire, so the statistics inside can change without changing the protocol's
  // fields.
  std::string json;
  template <class A> void Visit(A& a) { a(json); }
};

struct TimeReplyMsg {
  static constexpr MessageType kType = MessageType::TimeReply;
  std::int64_t clientTimeUs = 0;  // the request's stamp
  std::int64_t serverTimeMs = 0;
  template <class A> void Visit(A& a) { a(clientTimeUs), a(serverTimeMs); }
};

struct RoomListMsg {
  static constexpr MessageType kType = MessageType::RoomList;
  // Names the lobby the list belongs to, so a client that asked about several can tell the answers
  // apart.
  TypedLobby lobby;
  std::vector<RoomListEntry> rooms;
  template <class A> void Visit(A& a) { a(lobby), a(rooms); }
};

}  // namespace engine::rooms
