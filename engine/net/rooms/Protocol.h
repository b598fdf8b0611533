#pragma once
// Constants shared by the room server and its clients.
#include <cstdint>
#include <string_view>

namespace engine::rooms {

inline constexpr std::uint8_t kProtocolVersion = 3;
inline constexpr std::uint16_t kDefaultPort = 5056;

// ENet channels: operations, events and remote calls go reliable and ordered;
// object streams go unreliable and sequenced.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::uint8_t kChannelCount = 2;

// View ids: 1..65535 belong to objects placed in a scene (the same on every
// client); an instantiated object's id is its creator's actor number times
// 65536 plus a number the creator counts up.
inline constexpr std::uint32_t kViewsPerActor = 65536;
inline constexpr std::uint32_t ActorOfViewId(std::uint32_t viewId) { return viewId / kViewsPerActor; }
inline constexpr bool IsSceneViewId(std::uint32_t viewId) { return viewId != 0 && viewId < kViewsPerActor; }

enum class MessageType : std::uint8_t {
  // client to server
  Hello = 1,
  JoinLobby = 2,
  LeaveLobby = 3,
  CreateRoom = 4,
  JoinRoom = 5,
  JoinOrCreateRoom = 6,
  JoinRandomRoom = 7,
  LeaveRoom = 8,
  SetRoomProperties = 9,
  Instantiate = 10,
  Destroy = 11,
  Rpc = 12,
  Stream = 13,
  StatsRequest = 14,
  ListRooms = 15,
  RejoinRoom = 16,
  TimeRequest = 17,
  SetRoomFlags = 18,
  // server to client
  Welcome = 64,
  JoinedLobby = 65,
  OperationFailed = 66,
  JoinedRoom = 67,
  PlayerEntered = 68,
  PlayerLeft = 69,
  MasterChanged = 70,
  RoomPropertiesChanged = 71,
  LeftRoom = 72,
  ObjectCreated = 73,
  ObjectDestroyed = 74,
  RpcEvent = 75,
  StreamEvent = 76,
  StatsReply = 77,
  RoomList = 78,
  TimeReply = 79,
  RoomFlagsChanged = 80,
};

enum class RpcTarget : std::uint8_t { All = 0, Others = 1, MasterClient = 2, AllBuffered = 3, OthersBuffered = 4 };
inline constexpr bool IsValid(RpcTarget t) { return static_cast<std::uint8_t>(t) <= 4; }
inline constexpr bool IsBuffered(RpcTarget t) { return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered; }

enum class LobbyType : std::uint8_t { Default = 0, SqlFilter = 1 };
enum class MatchmakingMode : std::uint8_t { FillRoom = 0, Serial = 1, Random = 2 };

enum class Operation : std::uint8_t {
  JoinLobby = 1,
  CreateRoom,
  JoinRoom,
  JoinRandomRoom,
  LeaveRoom,
  SetRoomProperties,
  Instantiate,
  Rpc,
  SetRoomFlags,
};

enum class ReturnCode : std::uint16_t {
  Ok = 0,
  RoomNotFound = 1,
  RoomFull = 2,
  RoomClosed = 3,
  RoomNameTaken = 4,
  NoMatchFound = 5,
  InvalidFilter = 6,
  LimitReached = 7,
  AlreadyInRoom = 8,
  NotInRoom = 9,
  InvalidArgument = 10,
  UserAlreadyInRoom = 11,
  NotInactiveHere = 12,
  NotMasterClient = 13,
};

std::string_view DescribeReturnCode(ReturnCode code);

// Reasons sent with an ENet disconnect.
enum class DisconnectReason : std::uint32_t {
  None = 0,
  ClientLeft = 1,
  MalformedPacket = 2,
  OversizedPacket = 3,
  OutOfProtocol = 4,
  VersionMismatch = 5,
  ServerFull = 6,
  TooManyMessages = 7,
  ServerShutdown = 8,
  Timeout = 9,
  Unverified = 10,          // no valid room ticket for the user id claimed
  SendQueueFull = 11,       // did not take in what the server sent it fast enough
  TooManyFromAddress = 12,  // the address already holds as many connections as it may
};

std::string_view DescribeDisconnectReason(DisconnectReason reason);

}  // namespace engine::rooms
