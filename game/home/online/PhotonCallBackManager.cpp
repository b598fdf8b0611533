/*
 * Takes an online match from the request for a room to the loading of the play scene. CreateRoom
 * joins or creates a room, waiting for the connection if need be. The master client hands out
 * seats as players enter and, once the room is full, publishes the seat map as a room property.
 * Clients that receive the property update look up their own seat in that map, derive their team
 * from it and load the scene. The free and the taken seats are two lists that only the master
 * fills in step with the room.
 */
#include "game/home/online/PhotonCallBackManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/net/rooms/Room.h"
#include "game/base/profile/MatchLength.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/screenkit/LoadingPanelUI.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/online/ReconnectGrace.h"

namespace {
constexpr int PlaySceneIndex = 1;

// Zero stands for a game type that has no full size here; PublishSeatMapIfFull then publishes
// nothing.
int FullRoomSize(GameType type) {
    if (type == GameType::Singles) return ConstantKeys::SINGLES_MAX_PLAYERS;
    if (type == GameType::Doubles) return ConstantKeys::DOUBLES_MAX_PLAYERS;
    return 0;
}

HomeSceneUIManager* HomeUI() {
    HomeSceneManager* home = HomeSceneManager::Instance;
    return home ? home->HomeSceneUIManager_Instance : nullptr;
}
}  // namespace

// Each handler added here has its removal in OnDisable; a new one must be added in both places.
void PhotonCallBackManager::OnEnable() {
    LogLine(gameObject().name());
    EventManager::onSinglesGameStart_FromMainMenu.Add(this, &PhotonCallBackManager::CreateRoom);
    EventManager::onJoined_Room.Add(this, &PhotonCallBackManager::OnJoinedRandomRoom_Callback);
    EventManager::onPhotonPlayer_EnterRoom.Add(this, &PhotonCallBackManager::OnPhotonPlayerEnterRoom_Callback);
    EventManager::onPhotonPlayer_LeftRoom.Add(this, &PhotonCallBackManager::OnPhotonPlayerLeftRoom_Callback);
    EventManager::onPhotonRoomPropertiesUpdated.Add(this, &PhotonCallBackManager::OnPhotonRoomPropertiesUpdated);
    OnlineSession::Instance().masterClientSwitched.Add(this, &PhotonCallBackManager::OnMasterClientSwitched);
    EventManager::onMasterConnected.Add(this, &PhotonCallBackManager::OnMasterConnected);
    // The loading panel's back button gives up the wait: leave the room.
    LoadingPanelUI::leaveRoomRequest = [this] {
        // Forgets a room request still waiting for the connection, or OnMasterConnected would
        // create the room after the player gave up.
        pendingMaxPlayers_ = 0;
        engine::rooms::RoomClient& client = OnlineSession::Instance().Client();
        // A join still under way is abandoned as well, not only a room already entered.
        if (client.InRoom() || client.GetState() == engine::rooms::RoomClient::State::Joining) client.LeaveRoom();
    };
}

void PhotonCallBackManager::OnDisable() {
    EventManager::onSinglesGameStart_FromMainMenu.Remove(this, &PhotonCallBackManager::CreateRoom);
    EventManager::onJoined_Room.Remove(this, &PhotonCallBackManager::OnJoinedRandomRoom_Callback);
    EventManager::onPhotonPlayer_EnterRoom.Remove(this, &PhotonCallBackManager::OnPhotonPlayerEnterRoom_Callback);
    EventManager::onPhotonPlayer_LeftRoom.Remove(this, &PhotonCallBackManager::OnPhotonPlayerLeftRoom_Callback);
    EventManager::onPhotonRoomPropertiesUpdated.Remove(this, &PhotonCallBackManager::OnPhotonRoomPropertiesUpdated);
    OnlineSession::Instance().masterClientSwitched.Remove(this, &PhotonCallBackManager::OnMasterClientSwitched);
    EventManager::onMasterConnected.Remove(this, &PhotonCallBackManager::OnMasterConnected);
    // The callback captured this object, so it must not stay set once the component is disabled.
    LoadingPanelUI::leaveRoomRequest = nullptr;
    pendingMaxPlayers_ = 0;
}

void PhotonCallBackManager::LogLine(const std::string& line) const {
    if (debugLogMessages) debugLogMessages->ShowErrorMessage(line);
}

// Zero when no match length is configured. The same value goes into the room's properties and into
// the matching filter, so both sides of the comparison agree.
int PhotonCallBackManager::RoomMaxScore() { return MatchLength::Configured().value_or(0); }

engine::rooms::RoomOptions PhotonCallBackManager::GetRoomOptions(const std::string& roomName, int maxPlayers) const {
    PlayerProfile* profile = PlayerProfile::Instance();
    engine::rooms::RoomOptions options;
    // The count must fit in eight bits: 256 would become 0.
    options.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
    options.isVisible = true;
    options.isOpen = true;
    // A player whose connection drops stays in the room for a while, to come back to the match.
    options.playerTtlMs = ReconnectGrace::RoomPlayerTtlMs();
    options.customProperties[ConstantKeys::GAME_TYPE] = static_cast<std::int64_t>(profile->GetGameType());
    options.customProperties[ConstantKeys::ROOM_TYPE] = static_cast<std::int64_t>(profile->GetRoomType());
    options.customProperties[ConstantKeys::ROOM_NAME] = roomName;
    options.customProperties[ConstantKeys::MATCH_MAX_SCORE] = static_cast<std::int64_t>(RoomMaxScore());
    // MATCH_MAX_SCORE belongs in this list because CreateRoom matches rooms on it.
    options.propertiesListedInLobby = {ConstantKeys::GAME_TYPE, ConstantKeys::ROOM_TYPE, ConstantKeys::ROOM_NAME,
                                       ConstantKeys::MATCH_MAX_SCORE};
    return options;
}

void PhotonCallBackManager::CreateRoom(int maxPlayers) {
    OnlineSession& session = OnlineSession::Instance();
    if (!session.Client().IsConnectedAndReady()) {
        // Not connected yet (the player has just signed in): the room is asked for once connected.
        pendingMaxPlayers_ = maxPlayers;
        // Only a fully disconnected client asks for a connection; in other states the request just
        // waits for onMasterConnected. The count is stored before the event is raised, so a
        // connection reported at once already finds it.
        if (session.Client().GetState() == engine::rooms::RoomClient::State::Disconnected)
            EventManager::onPhotonConnected_Call.Raise();
        return;
    }
    engine::rooms::RoomOptions options = GetRoomOptions("random", maxPlayers);
    engine::rooms::JoinRandomParams params;
    // Only players who play to the same score are matched.
    params.expectedCustomProperties[ConstantKeys::MATCH_MAX_SCORE] = static_cast<std::int64_t>(RoomMaxScore());
    // Equal to the size this client would give its own room, so a request for two players looks
    // for rooms of two.
    params.expectedMaxPlayers = options.maxPlayers;
    params.matchmakingMode = engine::rooms::MatchmakingMode::FillRoom;
    params.lobby = randomRoom;
    params.lobbyFilter = "random";
    OnlineSession::Instance().Client().JoinRandomOrCreateRoom(params, "", options);
    LogLine("random room creating");
}

void PhotonCallBackManager::OnMasterConnected() {
    // Zero means that no room request is waiting.
    if (pendingMaxPlayers_ == 0) return;
    const int maxPlayers = pendingMaxPlayers_;
    // Cleared before the call, because CreateRoom stores the count again if the client is still
    // not ready; clearing afterwards would lose that request.
    pendingMaxPlayers_ = 0;
    CreateRoom(maxPlayers);
}

// Moves the front seat from the free list to the map. With 1, 2, 3, 4 free, the first user gets
// seat 1 and 2, 3, 4 remain.
void PhotonCallBackManager::GiveFirstFreeSeat(const std::string& userId) {
    // The user stays without a seat, which leaves the map short of the player count.
    if (SeatNoList.empty()) {
        engine::Log::Error("no free seat left for " + userId);
        return;
    }
    mappedSeatNoList.push_back(SeatData{SeatNoList.front(), userId});
    SeatNoList.erase(SeatNoList.begin());
}

void PhotonCallBackManager::OnJoinedRandomRoom_Callback(ServicePlayerHandle player, bool isMasterPlayer) {
    LogLine("random room created");
    // A new room: every seat is free again.
    SeatNoList = {1, 2, 3, 4};
    mappedSeatNoList.clear();
    // Only the master keeps the map. Other clients leave theirs empty and build it in
    // OnMasterClientSwitched if they take over.
    if (isMasterPlayer && player) GiveFirstFreeSeat(player->userId);
    // A provisional seat, replaced when the published map arrives. A client that counts 2 players
    // on joining takes seat 2, which is Team_B in singles and Team_A in doubles.
    PlayerProfile::Instance()->seatNumber = OnlineSession::Instance().RoomPlayerCount();
    CalculateTeamViaGameTypeAndSeatNo();
}

void PhotonCallBackManager::CalculateTeamViaGameTypeAndSeatNo() {
    PlayerProfile* profile = PlayerProfile::Instance();
    const int seat = profile->seatNumber;
    // In singles seat 1 is Team_A and any other seat Team_B; in doubles seats 1 and 2 are Team_A,
    // 3 and up Team_B. Other game types leave the team as it was.
    if (profile->GetGameType() == GameType::Singles)
        profile->SetTeamType(seat == 1 ? TeamType::Team_A : TeamType::Team_B);
    else if (profile->GetGameType() == GameType::Doubles)
        profile->SetTeamType(seat >= 3 ? TeamType::Team_B : TeamType::Team_A);
}

void PhotonCallBackManager::OnPhotonPlayerEnterRoom_Callback(ServicePlayerHandle newPlayer, bool isMasterPlayer) {
    LogLine("Remote Player Joined Room");
    if (!isMasterPlayer || !newPlayer) return;
    GiveFirstFreeSeat(newPlayer->userId);
    // Runs after the newcomer has a seat, since the map must cover that player before it can be
    // published.
    PublishSeatMapIfFull();
}

void PhotonCallBackManager::PublishSeatMapIfFull() {
    const int full = FullRoomSize(PlayerProfile::Instance()->GetGameType());
    if (full == 0 || OnlineSession::Instance().RoomPlayerCount() != full) return;
    // Each player needs an entry, because a client missing from the map cannot adopt a seat and
    // would not load the match. With 4 players and 3 entries, for example, nothing is sent.
    if (static_cast<int>(mappedSeatNoList.size()) != full) {
        engine::Log::Error("the seat map does not cover the full room; it is not published");
        return;
    }
    // Writing the property is what starts the match: its update leads to
    // OnPhotonRoomPropertiesUpdated on the clients that receive it.
    AddJsonToRoomProperties(engine::json::Write(mappedSeatNoList));
    // The match is made: a seat freed during it is not offered to anyone else.
    OnlineSession::Instance().Client().SetRoomFlags(false, false);
}

void PhotonCallBackManager::OnPhotonPlayerLeftRoom_Callback(ServicePlayerHandle otherPlayer, bool isMasterPlayer) {
    if (!otherPlayer || !isMasterPlayer) return;
    LogLine("Remote Player Left Room");
    auto seat = std::find_if(mappedSeatNoList.begin(), mappedSeatNoList.end(),
                             [&](const SeatData& s) { return s.PhotonUserID == otherPlayer->userId; });
    // A leaver who had no seat gives none back.
    if (seat == mappedSeatNoList.end()) return;
    // The freed seat goes to the back of the list and must be read before the erase below
    // invalidates the iterator. If the holder of seat 2 leaves while 3 and 4 are free, the list
    // becomes 3, 4, 2 and the next player gets seat 3.
    SeatNoList.push_back(seat->SeatNo);
    // The leaver no longer holds the seat, so the map never names a seat twice.
    mappedSeatNoList.erase(seat);
}

// A master who takes over while the room fills does not know the old master's seat map:
// it gives the seats again, in the order the players joined, so that it can publish a
// complete map. Every client takes its seat from that map.
void PhotonCallBackManager::OnMasterClientSwitched(const engine::rooms::Player&) {
    OnlineSession& session = OnlineSession::Instance();
    const engine::rooms::Room* room = session.Client().CurrentRoom();
    if (!room || !session.IsMasterClient()) return;
    // Once a map is published the seats are settled, and dealing them again could move players to
    // other seats.
    if (room->CustomProperties().count(ConstantKeys::PLAYERS_SEAT_HASH_TABLE_JSON)) return;
    SeatNoList = {1, 2, 3, 4};
    mappedSeatNoList.clear();
    for (const auto& [actor, member] : room->Players()) {
        // A player whose connection has dropped but who is still kept in the room gets no seat.
        if (!member.isInactive) GiveFirstFreeSeat(member.userId);
    }
    // The room may already be full at the takeover, and then no further player would enter to
    // trigger the publishing.
    PublishSeatMapIfFull();
}

void PhotonCallBackManager::AddJsonToRoomProperties(const std::string& json) {
    OnlineSession::Instance().Client().SetRoomProperties({{ConstantKeys::PLAYERS_SEAT_HASH_TABLE_JSON, json}});
}

// Gives nothing when there is no room, no such property, or a property that is not text.
std::optional<std::string> PhotonCallBackManager::GetJsonFromRoomProperties() const {
    const engine::rooms::Room* room = OnlineSession::Instance().Client().CurrentRoom();
    if (!room) return std::nullopt;
    auto found = room->CustomProperties().find(ConstantKeys::PLAYERS_SEAT_HASH_TABLE_JSON);
    if (found == room->CustomProperties().end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

// True only when this client found its own entry; on false the seat and the team stay unchanged.
bool PhotonCallBackManager::AdoptPublishedSeat() {
    const std::optional<std::string> json = GetJsonFromRoomProperties();
    // Not an error: room properties can change before the seat map is published.
    if (!json) return false;
    const auto seats = engine::json::Read<std::vector<SeatData>>(*json);
    const std::string& me = OnlineSession::Instance().Client().UserId();
    if (!seats) {
        engine::Log::Error("the room's seat map cannot be read");
        return false;
    }
    for (const SeatData& seat : *seats) {
        if (seat.PhotonUserID == me) {
            PlayerProfile::Instance()->seatNumber = seat.SeatNo;
            // The team depends on the seat, so it is worked out again. In doubles, a client that
            // joined second held seat 2 and Team_A; if the map gives it seat 3, it moves to
            // Team_B.
            CalculateTeamViaGameTypeAndSeatNo();
            return true;
        }
    }
    engine::Log::Error("the room's seat map has no seat for this player");
    return false;
}

void PhotonCallBackManager::OnPhotonRoomPropertiesUpdated(const engine::rooms::Properties&) {
    // The seat and team are settled before the scene loads, and an update without a usable seat
    // for this player loads nothing.
    if (!AdoptPublishedSeat()) return;
    LogLine("Loading multiplayer scene");
    if (HomeSceneUIManager* ui = HomeUI()) ui->ShowhideLoadingPanel(true);
    OnlineSession::Instance().LoadSceneHoldingMessages(PlaySceneIndex);
}
