#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/net/rooms/Messages.h"
#include "engine/net/rooms/Player.h"
#include "engine/net/rooms/Protocol.h"
#include "game/base/vocabulary/RoomType.h"

class DebugLogMessages;

// The home scene's side of the room service: connects when the scene starts, joins or
// creates named rooms for tournament matches, and forwards the service's callbacks into
// the event hub.
class PhotonManager : public engine::Component {
public:
    // After a lost or refused connection the home scene tries again after this long.
    static constexpr float ReconnectDelaySeconds = 3.0f;

    std::string CurrentRoomName;
    RoomType currentRoomType = RoomType::Normal;
    DebugLogMessages* debugLogMessages = nullptr;

    void ConnectToPhoton();
    void PhotonConnectMaster();
    bool IsMasterPlayer() const;
    void CreateRoom_Call(const std::string& roomName);
    // Gives up the named room: leaves it, or does not join it when the join is still to come.
    void LeaveNamedRoom();
    engine::rooms::RoomOptions GetRoomOptions(const std::string& roomName) const;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnConnectedToMaster();
    void OnJoinedLobby();
    void OnJoinedRoom();
    void OnCreateRoomFailed(engine::rooms::ReturnCode code, const std::string& message);
    void OnJoinRoomFailed(engine::rooms::ReturnCode code, const std::string& message);
    void OnJoinRandomFailed(engine::rooms::ReturnCode code, const std::string& message);
    void OnPlayerEnteredRoom(const engine::rooms::Player& player);
    void OnPlayerLeftRoom(const engine::rooms::Player& player);
    void OnRoomPropertiesUpdated(const engine::rooms::Properties& changed);
    void OnLeftRoom();
    void OnDisconnected(engine::rooms::DisconnectReason reason);
    void LogLine(const std::string& line) const;
    engine::Task ReconnectLater();
    static bool PlayerKnown();

    bool joiningNamedRoom_ = false;
    bool connectAsked_ = false;
    // A ticket request is under way (shared by every copy: the connection is one for the run).
    static inline bool fetchingTicket_ = false;
};
