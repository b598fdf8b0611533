#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/net/rooms/Messages.h"
#include "engine/net/rooms/Player.h"
#include "engine/net/rooms/Protocol.h"

namespace engine::rooms {

// What the room client reports. Every callback runs inside RoomClient::Service
// (or inside the call that caused it) on the thread that calls it. Unset ones
// are skipped.
struct RoomCallbacks {
  std::function<void()> onConnectedToMaster;
  std::function<void(const TypedLobby&)> onJoinedLobby;
  std::function<void(const std::vector<RoomListEntry>&)> onRoomListUpdate;
  std::function<void()> onCreatedRoom;  // before onJoinedRoom, on the creator only
  std::function<void()> onJoinedRoom;
  std::function<void(ReturnCode, const std::string&)> onCreateRoomFailed;
  std::function<void(ReturnCode, const std::string&)> onJoinRoomFailed;
  std::function<void(ReturnCode, const std::string&)> onJoinRandomFailed;
  std::function<void(Operation, ReturnCode, const std::string&)> onOperationFailed;  // every other refusal
  std::function<void(const Player&)> onPlayerEnteredRoom;
  std::function<void(const Player&)> onPlayerLeftRoom;  // isInactive tells a leave as inactive
  std::function<void(const Player&)> onMasterClientSwitched;
  std::function<void(const Properties& changed)> onRoomPropertiesUpdated;
  std::function<void()> onLeftRoom;  // also just before onDisconnected when the connection goes with the room
  // The server's reason when it dropped this client, ClientLeft after Disconnect(), Timeout when
  // the service stayed silent for the peer time-out (the handshake included).
  std::function<void(DisconnectReason)> onDisconnected;
  std::function<void(const std::string& json)> onStats;
};

}  // namespace engine::rooms
