#include "game/services/online/PhotonManager.h"

#include "engine/core/Log.h"
#include "game/base/profile/MatchLength.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/online/ReconnectGrace.h"
#include "game/services/online/RoomTicketRequest.h"

namespace {
constexpr int NamedRoomMaxPlayers = 2;
}  // namespace

// The service knows a player by the profile's player id, so a player who has not signed
// in yet connects when the first online match is asked for.
void PhotonManager::Start() {
    // ConnectToPhoton sets connectAsked_, so Update does not ask a second time.
    if (PlayerKnown()) ConnectToPhoton();
}

// Signed in, and the backend's answer has given the player its id (the room service knows
// the player by it).
bool PhotonManager::PlayerKnown() {
    const PlayerProfile* profile = PlayerProfile::Instance();
    return profile->GetLoginType() != LoginType::None && profile->GetPlayerID() != 0;
}

// A player who signs in on the login screen connects as soon as the profile knows who it is.
void PhotonManager::Update() {
    if (connectAsked_ || !PlayerKnown()) return;
    // Set even when no connection is started, so this check succeeds once per component. The
    // session outlives the scene and may still be connected from an earlier one, hence the state
    // test below.
    connectAsked_ = true;
    if (OnlineSession::Instance().Client().GetState() == engine::rooms::RoomClient::State::Disconnected) ConnectToPhoton();
}

// Each Add here needs its matching Remove in OnDisable: the session lives longer than this
// component and would otherwise keep calling it.
void PhotonManager::OnEnable() {
    OnlineSession& s = OnlineSession::Instance();
    EventManager::onPhotonConnected_Call.Add(this, &PhotonManager::ConnectToPhoton);
    s.connectedToMaster.Add(this, &PhotonManager::OnConnectedToMaster);
    s.joinedLobby.Add(this, &PhotonManager::OnJoinedLobby);
    s.joinedRoom.Add(this, &PhotonManager::OnJoinedRoom);
    s.createRoomFailed.Add(this, &PhotonManager::OnCreateRoomFailed);
    s.joinRoomFailed.Add(this, &PhotonManager::OnJoinRoomFailed);
    s.joinRandomFailed.Add(this, &PhotonManager::OnJoinRandomFailed);
    s.playerEntered.Add(this, &PhotonManager::OnPlayerEnteredRoom);
    s.playerLeft.Add(this, &PhotonManager::OnPlayerLeftRoom);
    s.roomPropertiesUpdated.Add(this, &PhotonManager::OnRoomPropertiesUpdated);
    s.leftRoom.Add(this, &PhotonManager::OnLeftRoom);
    s.disconnected.Add(this, &PhotonManager::OnDisconnected);
}

void PhotonManager::OnDisable() {
    OnlineSession& s = OnlineSession::Instance();
    EventManager::onPhotonConnected_Call.Remove(this, &PhotonManager::ConnectToPhoton);
    s.connectedToMaster.Remove(this, &PhotonManager::OnConnectedToMaster);
    s.joinedLobby.Remove(this, &PhotonManager::OnJoinedLobby);
    s.joinedRoom.Remove(this, &PhotonManager::OnJoinedRoom);
    s.createRoomFailed.Remove(this, &PhotonManager::OnCreateRoomFailed);
    s.joinRoomFailed.Remove(this, &PhotonManager::OnJoinRoomFailed);
    s.joinRandomFailed.Remove(this, &PhotonManager::OnJoinRandomFailed);
    s.playerEntered.Remove(this, &PhotonManager::OnPlayerEnteredRoom);
    s.playerLeft.Remove(this, &PhotonManager::OnPlayerLeftRoom);
    s.roomPropertiesUpdated.Remove(this, &PhotonManager::OnRoomPropertiesUpdated);
    s.leftRoom.Remove(this, &PhotonManager::OnLeftRoom);
    s.disconnected.Remove(this, &PhotonManager::OnDisconnected);
}

void PhotonManager::LogLine(const std::string& line) const {
    // The log display is optional; without one the line is dropped.
    if (debugLogMessages) debugLogMessages->ShowErrorMessage(line);
}

void PhotonManager::ConnectToPhoton() {
    connectAsked_ = true;
    PhotonConnectMaster();
    LogLine("Connecting To Master");
}

// Ends in one of three ways: it reports an existing connection, leaves a running attempt alone, or
// asks for a ticket and connects with it. A client that is inside a room falls under the second
// case, since its state is not Disconnected.
void PhotonManager::PhotonConnectMaster() {
    OnlineSession& session = OnlineSession::Instance();
    // Already connected (coming back from a match): the start buttons can be enabled at once.
    if (session.Client().IsConnectedAndReady() && !session.Client().InRoom()) {
        // The callback is called directly because a connection that already stands will not
        // announce itself again. This also carries on a pending named room.
        OnConnectedToMaster();
        return;
    }
    if (session.Client().GetState() != engine::rooms::RoomClient::State::Disconnected || fetchingTicket_) return;
    // The room service takes the player for its id only with a ticket from the backend.
    fetchingTicket_ = true;
    // The lambda captures nothing, so the answer can arrive after this component is gone. It works
    // only on the session, the profile and the static flag.
    RoomTicketRequest::Fetch([](std::optional<std::string> ticket) {
        OnlineSession& s = OnlineSession::Instance();
        // Cleared whether or not a ticket came, so that a later attempt can ask again.
        fetchingTicket_ = false;
        // The player id is read when the answer arrives, not when the ticket was asked for. A
        // missing ticket is passed as an empty string, which Connect takes as none.
        if (!s.Connect(std::to_string(PlayerProfile::Instance()->GetPlayerID()), ticket.value_or("")))
            engine::Log::Error("the room service cannot be reached: online matches are not available");
    });
}

bool PhotonManager::IsMasterPlayer() const { return OnlineSession::Instance().IsMasterClient(); }

void PhotonManager::CreateRoom_Call(const std::string& roomName) {
    engine::rooms::RoomClient& client = OnlineSession::Instance().Client();
    engine::Log::Error("roomName: " + roomName + " " + (client.IsConnectedAndReady() ? "True" : "False"));
    CurrentRoomName = roomName;
    currentRoomType = PlayerProfile::Instance()->GetRoomType();
    // Name, type and flag are all stored before any call to the client, because
    // OnConnectedToMaster and OnJoinedLobby read them later. When offline, the path is
    // ConnectToPhoton, OnConnectedToMaster, JoinLobby, OnJoinedLobby, JoinOrCreateRoom.
    joiningNamedRoom_ = true;
    // Not connected yet (or again): the join follows the connection.
    if (client.IsConnectedAndReady()) client.JoinLobby();
    else ConnectToPhoton();
}

void PhotonManager::LeaveNamedRoom() {
    // Clearing the flag stops a join still waiting for the master or the lobby; a join already
    // sent, or a room already entered, has to be left below.
    joiningNamedRoom_ = false;
    engine::rooms::RoomClient& client = OnlineSession::Instance().Client();
    if (client.InRoom() || client.GetState() == engine::rooms::RoomClient::State::Joining) client.LeaveRoom();
}

engine::rooms::RoomOptions PhotonManager::GetRoomOptions(const std::string& roomName) const {
    engine::rooms::RoomOptions options;
    options.maxPlayers = NamedRoomMaxPlayers;
    options.isVisible = true;
    options.isOpen = true;
    // A player whose connection drops stays in the room for a while, to come back to the match.
    options.playerTtlMs = ReconnectGrace::RoomPlayerTtlMs();
    options.customProperties[ConstantKeys::ROOM_TYPE] = static_cast<std::int64_t>(currentRoomType);
    options.customProperties[ConstantKeys::ROOM_NAME] = roomName;
    // The creator's match length holds for the room: whoever joins it plays to the same score.
    options.customProperties[ConstantKeys::MATCH_MAX_SCORE] = static_cast<std::int64_t>(MatchLength::Configured().value_or(0));
    options.propertiesListedInLobby = {ConstantKeys::ROOM_TYPE, ConstantKeys::ROOM_NAME};
    return options;
}

void PhotonManager::OnConnectedToMaster() {
    LogLine("Master Server Connected");
    EventManager::onMasterConnected.Raise();
    // Without a named room waiting, the client stays on the master server and listeners of
    // onMasterConnected decide what comes next.
    if (joiningNamedRoom_) OnlineSession::Instance().Client().JoinLobby();
}

void PhotonManager::OnJoinedLobby() {
    if (!joiningNamedRoom_) return;
    // Cleared before the join is sent, so that entering the lobby again does not repeat it.
    joiningNamedRoom_ = false;
    LogLine("lobby joined room name call is " + CurrentRoomName);
    OnlineSession::Instance().Client().JoinOrCreateRoom(CurrentRoomName, GetRoomOptions(CurrentRoomName),
                                                        engine::rooms::TypedLobby{});
}

void PhotonManager::OnJoinedRoom() {
    OnlineSession& session = OnlineSession::Instance();
    EventManager::onJoined_Room.Raise(session.Client().LocalPlayer(), session.IsMasterClient());
}

void PhotonManager::OnCreateRoomFailed(engine::rooms::ReturnCode code, const std::string& message) {
    LogLine("OnCreateRoomFailed: " + std::to_string(static_cast<int>(code)) + " " + message);
}

void PhotonManager::OnJoinRoomFailed(engine::rooms::ReturnCode, const std::string&) {
    EventManager::onJoined_RoomFailed.Raise();
}

void PhotonManager::OnJoinRandomFailed(engine::rooms::ReturnCode code, const std::string& message) {
    LogLine("OnJoinRandomFailed: " + std::to_string(static_cast<int>(code)) + " " + message);
    EventManager::onJoined_RandomRoomFailed.Raise();
}

void PhotonManager::OnPlayerEnteredRoom(const engine::rooms::Player& player) {
    // The player is passed on by address without a copy, together with whether this client is the
    // master at the moment of raising.
    EventManager::onPhotonPlayer_EnterRoom.Raise(&player, IsMasterPlayer());
}

void PhotonManager::OnPlayerLeftRoom(const engine::rooms::Player& player) {
    LogLine("PlayerLeftRoom");
    EventManager::onPhotonPlayer_LeftRoom.Raise(&player, IsMasterPlayer());
}

void PhotonManager::OnRoomPropertiesUpdated(const engine::rooms::Properties& changed) {
    EventManager::onPhotonRoomPropertiesUpdated.Raise(changed);
}

// Shares its event with OnPlayerLeftRoom: a null player means that this client left, so listeners
// must test the pointer before using it.
void PhotonManager::OnLeftRoom() { EventManager::onPhotonPlayer_LeftRoom.Raise(nullptr, false); }

void PhotonManager::OnDisconnected(engine::rooms::DisconnectReason) {
    EventManager::onDisconnected.Raise();
    // The service or the backend may not be up yet, or may have restarted: try again later.
    StopAllTasks();
    // Stopping the earlier tasks first means that repeated disconnects restart the wait and do not
    // stack up several reconnects.
    StartTask(ReconnectLater());
}

engine::Task PhotonManager::ReconnectLater() {
    co_await engine::WaitForSecondsRealtime{ReconnectDelaySeconds};
    // Another path, such as CreateRoom_Call, may have connected during the wait, so the state is
    // checked again.
    if (OnlineSession::Instance().Client().GetState() == engine::rooms::RoomClient::State::Disconnected) ConnectToPhoton();
}
