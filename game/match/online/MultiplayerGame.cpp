/*
 * Sets up an online match on each client (the local player, its aim and controls, the shared ball)
 * and settles what happens when a member leaves. Rally events arrive through EventManager; only
 * the master passes them on, as remote calls through RPCManager, with its ruling where a rally
 * ended. New players also arrive through EventManager and fill the list that the leave logic
 * counts. A leave before the match has started ends it at once; later, a dropped member may be
 * waited for, and a final leave starts a task that counts the remaining players and names a winner
 * if a side is short.
 */
#include "game/match/online/MultiplayerGame.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/net/rooms/Room.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/base/vocabulary/SeatData.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/director/ControlsVisibility.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/MatchResult.h"
#include "game/match/director/PlayableCharacter.h"
#include "game/match/eventlog/MatchEventLog.h"
#include "game/match/online/PlayerController_MP.h"
#include "game/match/online/RPCManager.h"
#include "game/services/online/OnlineNotices.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/online/PhotonView.h"

namespace {

constexpr int HomeSceneIndex = 0;

const char* TeamName(TeamType team) { return team == TeamType::Team_A ? "Team_A" : "Team_B"; }

// The same seat can mean different sides: seat 2 is Team_B in singles but Team_A in doubles, where
// seats 1 and 2 face 3 and 4.
TeamType TeamOfSeat(GameType gameType, int seat) {
    if (gameType == GameType::Singles) return seat == 1 ? TeamType::Team_A : TeamType::Team_B;
    return seat >= 3 ? TeamType::Team_B : TeamType::Team_A;
}

// The room client hands back a network view, not a game object, so the object is found by scanning
// for the PhotonView that holds this very view. A null view or no match gives null, which callers
// must handle.
engine::GameObject* ObjectOfView(const engine::rooms::NetworkView* view) {
    if (!view) return nullptr;
    for (engine::GameObject* object : engine::Engine::Current().Objects()) {
        auto* photon = object->GetComponent<PhotonView>();
        if (photon && photon->view == view) return object;
    }
    return nullptr;
}

engine::rooms::Vec3 Wire(const glm::vec3& p) { return {p.x, p.y, p.z}; }
// Components are passed by name because glm's constructor takes w first: the quat(1, 0, 0, 0) used
// in this code is the identity and leaves here as 0, 0, 0, 1.
engine::rooms::Quat Wire(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

// In doubles the lower seat of each side stands on the right: seats 1 and 3 right, seats 2 and 4
// left. This must agree with ServerNumberOfSeat, which gives the right-hand seats server number 1.
MultiplayerGame::Spot MultiplayerGame::SpawnSpot(GameType gameType, TeamType team, int seatNumber) {
    if (gameType == GameType::Singles) return Spot::Right;
    const int rightSeat = team == TeamType::Team_A ? 1 : 3;
    return seatNumber == rightSeat ? Spot::Right : Spot::Left;
}

int MultiplayerGame::ServerNumberOfSeat(GameType gameType, int seatNumber) {
    if (gameType == GameType::Singles) return 1;
    return seatNumber == 1 || seatNumber == 3 ? 1 : 2;
}

// Gives no winner while the match can go on. In doubles with two players left on Team_A and one on
// Team_B, Team_A wins; with one left on each side, the order of the tests gives it to Team_B.
std::optional<TeamType> MultiplayerGame::WinnerAfterLeave(GameType gameType, TeamType localTeam,
                                                          const std::vector<IPlayerController*>& players) {
    int teamA = 0, teamB = 0;
    for (IPlayerController* player : players) {
        if (!player) continue;
        if (player->MyTeamType() == TeamType::Team_A) ++teamA;
        else ++teamB;
    }
    // Only the opposing side is counted, so the local player wins once nobody is left there,
    // whether or not its own object is in the list.
    if (gameType == GameType::Singles) {
        const int others = localTeam == TeamType::Team_A ? teamB : teamA;
        if (others > 0) return std::nullopt;
        return localTeam;
    }
    // A doubles side short of a player loses; Team A is looked at first.
    if (teamA < 2) return TeamType::Team_B;
    if (teamB < 2) return TeamType::Team_A;
    return std::nullopt;
}

void MultiplayerGame::Awake() { Instance = this; }

// Both pointers are cleared only if they still refer to this object, so a successor that has
// already registered itself is not wiped out, and no pointer to a destroyed object stays behind.
void MultiplayerGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (GameManager::instance && GameManager::instance->rallyStartHold == this) GameManager::instance->rallyStartHold = nullptr;
}

// Each subscription made here has its counterpart in OnDisable; a new one needs both, or the event
// would go on calling a disabled object.
void MultiplayerGame::OnEnable() {
    EventManager::onPlayerInstantiated.Add(this, &MultiplayerGame::AddPlayer);
    EventManager::onBallInstantiated.Add(this, &MultiplayerGame::SetBallReference);
    EventManager::onBallMissed.Add(this, &MultiplayerGame::BallMissedByTeam);
    EventManager::onBallOutSide.Add(this, &MultiplayerGame::BallOutsideByTeam);
    EventManager::onKitchenAreaVolleyFoul.Add(this, &MultiplayerGame::KitchAreaVolley_Foul);
    EventManager::onCheckTwoBounceRule.Add(this, &MultiplayerGame::CheckTwoBounceRule);
    EventManager::onTwoBounceRuleStart.Add(this, &MultiplayerGame::TwoBounceRuleStart);
    EventManager::onTwoBounceRuleEnd.Add(this, &MultiplayerGame::TwoBounceRuleEnd);
    OnlineSession& session = OnlineSession::Instance();
    session.joinedRoom.Add(this, &MultiplayerGame::OnJoinedRoom);
    session.leftRoom.Add(this, &MultiplayerGame::OnLeftRoom);
    session.playerLeft.Add(this, &MultiplayerGame::OnPlayerLeft);
    SubscribeReconnect(true);
    MatchResults::onResultBooked.Add(this, &MultiplayerGame::OnResultBooked);
}

void MultiplayerGame::OnDisable() {
    EventManager::onPlayerInstantiated.Remove(this, &MultiplayerGame::AddPlayer);
    EventManager::onBallInstantiated.Remove(this, &MultiplayerGame::SetBallReference);
    EventManager::onBallMissed.Remove(this, &MultiplayerGame::BallMissedByTeam);
    EventManager::onBallOutSide.Remove(this, &MultiplayerGame::BallOutsideByTeam);
    EventManager::onKitchenAreaVolleyFoul.Remove(this, &MultiplayerGame::KitchAreaVolley_Foul);
    EventManager::onCheckTwoBounceRule.Remove(this, &MultiplayerGame::CheckTwoBounceRule);
    EventManager::onTwoBounceRuleStart.Remove(this, &MultiplayerGame::TwoBounceRuleStart);
    EventManager::onTwoBounceRuleEnd.Remove(this, &MultiplayerGame::TwoBounceRuleEnd);
    OnlineSession& session = OnlineSession::Instance();
    session.joinedRoom.Remove(this, &MultiplayerGame::OnJoinedRoom);
    session.leftRoom.Remove(this, &MultiplayerGame::OnLeftRoom);
    session.playerLeft.Remove(this, &MultiplayerGame::OnPlayerLeft);
    SubscribeReconnect(false);
    MatchResults::onResultBooked.Remove(this, &MultiplayerGame::OnResultBooked);
}

bool MultiplayerGame::IsMaster() const { return OnlineSession::Instance().IsMasterClient(); }

// Each client prepares its own hooks and an empty player list, but only the master goes on to
// start the match for the room. The list is emptied before that call, since players announced
// earlier would be dropped from it.
void MultiplayerGame::InitializeGame() {
    ControlsVisibility::apply = [](PlayerDoubleJoystickInput* controls, bool visible) {
        // The controls may have been destroyed since the caller stored the pointer, so it is
        // looked up among the live components before it is used.
        if (!engine::Engine::Current().IsAlive(static_cast<const engine::Component*>(controls))) return;
        if (visible) controls->Show();
        else controls->Hide();
    };
    instantiatedPlayersList.clear();
    if (GameManager::instance) GameManager::instance->rallyStartHold = this;
    if (!IsMaster()) return;
    if (RPCManager::Instance) RPCManager::Instance->InitializeGame_Call();
    else engine::Log::Error("the online match has no remote-call hub to start it");
}

// Builds the template path from the side's folder and the selected character, with a test that
// lets the choice depend on which templates exist. The player gets its server number before the
// callback runs, so the callback can rely on it. On failure the callback still runs, with null.
void MultiplayerGame::InstantiatePlayer(bool, const std::string&, std::function<void(IPlayerController*)> callback) {
    PlayerProfile* profile = PlayerProfile::Instance();
    const TeamType team = profile->GetTeamType();
    const std::string teamFolder = team == TeamType::Team_A ? ConstantKeys::TEAM_A_PLAYER_MP : ConstantKeys::TEAM_B_PLAYER_MP;
    const std::string path =
        teamFolder + PlayableCharacter::Choose(profile->GetSelectedCharacter(), [&teamFolder](const std::string& code) {
            return engine::Templates::Has(teamFolder + code);
        });
    const GameType gameType = profile->GetGameType();
    const int seat = profile->seatNumber;
    const glm::vec3 position = CalculatePlayerInstantiatePosition(gameType, team, SpawnSpot(gameType, team, seat) == Spot::Right ? 1 : 2);
    // Team B faces Team A: the half turn travels with the object, so every copy has it.
    const glm::quat rotation = team == TeamType::Team_B ? glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0))
                                                        : glm::quat(1, 0, 0, 0);
    if (team == TeamType::Team_B && gameType == GameType::Doubles)
        LogLine("positions: (" + std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
                std::to_string(position.z) + ")");
    engine::rooms::NetworkView* view = OnlineSession::Instance().Client().Instantiate(path, Wire(position), Wire(rotation));
    engine::GameObject* object = ObjectOfView(view);
    auto* player = object ? object->GetComponentInChildren<PlayerController_MP>(true) : nullptr;
    if (!player) {
        engine::Log::Error("the networked player " + path + " could not be created");
        if (callback) callback(nullptr);
        return;
    }
    const int serverNo = ServerNumberOfSeat(gameType, seat);
    // In singles the number is always 1, so it is set directly on the player and its aim; in
    // doubles it depends on the seat and goes out through the player's sync call.
    if (gameType == GameType::Singles) {
        player->SetBallServerNo(1);
        if (player->MyAimPrecision()) player->MyAimPrecision()->SetMyServerNo(1);
    } else {
        player->SyncBallServerPlayerNo_Call(serverNo);
    }
    if (callback) callback(player);
}

// In doubles a serverNo of 1 means the right-hand spot and any other value the left; singles
// ignores it and uses the right. A spot that is not assigned puts the player at the origin.
glm::vec3 MultiplayerGame::CalculatePlayerInstantiatePosition(GameType gameType, TeamType teamType, int serverNo) {
    engine::Transform* spot = nullptr;
    if (gameType == GameType::Singles) {
        spot = teamType == TeamType::Team_A ? teamA_rightPosition : teamB_rightPosition;
    } else if (gameType == GameType::Doubles) {
        if (teamType == TeamType::Team_A) spot = serverNo == 1 ? teamA_rightPosition : teamA_leftPosition;
        else spot = serverNo == 1 ? teamB_rightPosition : teamB_leftPosition;
    }
    return spot ? spot->position() : glm::vec3(0.0f);
}

void MultiplayerGame::InstantiateAimPrecision(IPlayerController* player, std::function<void()> callback) {
    const TeamType team = PlayerProfile::Instance()->GetTeamType();
    const char* path = team == TeamType::Team_A ? ConstantKeys::TEAM_A_PLAYER_AIM_PRECISION_MP
                                                : ConstantKeys::TEAM_B_PLAYER_AIM_PRECISION_MP;
    engine::Transform* spot = team == TeamType::Team_A ? teamA_aimPrecision : teamB_aimPrecision;
    const glm::vec3 position = spot ? spot->position() : glm::vec3(0.0f);
    engine::GameObject* object =
        ObjectOfView(OnlineSession::Instance().Client().Instantiate(path, Wire(position), Wire(glm::quat(1, 0, 0, 0))));
    if (player && object) player->SetMyAimPrecision(object->GetComponentInChildren<IAimPrecision>(true));
    // Runs even when no aim object was created, so the caller's next step is not held up; the
    // player's aim is then left as it was.
    if (callback) callback();
}

void MultiplayerGame::InstantiateControls(IPlayerController* player) {
    auto* networked = dynamic_cast<PlayerController_MP*>(player);
    // Controls are for the player this client owns; the other copies follow the stream.
    if (networked && !networked->IsMine()) return;
    // One set of controls per client: a repeated call leaves the first set bound to the player it
    // was initialized with.
    if (!controlsTemplate.build || instantiatedJoystick) return;
    engine::GameObject* controls = engine::Instantiate(controlsTemplate);
    instantiatedJoystick = controls ? controls->GetComponentInChildren<PlayerDoubleJoystickInput>(true) : nullptr;
    if (instantiatedJoystick) instantiatedJoystick->Initialize(player);
    else engine::Log::Error("the controls template has no two-stick input");
}

void MultiplayerGame::InstantiateBall() {
    // The reference may already have been set by SetBallReference when a ball announced itself,
    // and a second room object would put two balls in the match.
    if (Ball_Ref) return;
    engine::GameObject* ball = ObjectOfView(OnlineSession::Instance().Client().InstantiateRoomObject(
        ballTemplateName, Wire(glm::vec3(0.0f)), Wire(glm::quat(1, 0, 0, 0))));
    if (!ball) {
        engine::Log::Error("the online match's ball could not be created");
        return;
    }
    Ball_Ref = ball->GetComponentInChildren<IBall>(true);
}

IPlayerController* MultiplayerGame::GetPlayer(const std::string& shortCode) {
    for (IPlayerController* player : instantiatedPlayersList)
        if (player->GetPlayeShotCode() == shortCode) return player;
    return nullptr;
}

// Leaves for good: a member who leaves as inactive is one whose connection dropped, and the
// others would wait for it to come back.
void MultiplayerGame::LeaveGame() { OnlineSession::Instance().Client().LeaveRoom(); }

void MultiplayerGame::OnResultBooked(const MatchResult&) {
    matchFinished_ = true;
    // The master speaks for the room; when it has gone first, the one who took over closes it.
    engine::rooms::RoomClient& client = OnlineSession::Instance().Client();
    if (client.IsMasterClient()) client.SetRoomFlags(false, false);
}

void MultiplayerGame::AddPlayer(IPlayerController* player) {
    instantiatedPlayersList.push_back(player);
    LogLine("instantiatedPlayersList count: " + std::to_string(instantiatedPlayersList.size()));
}

void MultiplayerGame::RemovePlayer(IPlayerController* player) {
    std::erase(instantiatedPlayersList, player);
}

void MultiplayerGame::SetBallReference(IBall* ball) {
    Ball_Ref = ball;
    // Before this client knows the first server the hub hands the ball over once it does.
    if (ball && RPCManager::Instance && RPCManager::Instance->MatchStarted()) ball->SetBallParent();
}

bool MultiplayerGame::DecidesRallies() const { return IsMaster(); }

// The master rules on every rally ending its own ball reports, and sends the ruling.
std::optional<RallyDecision> MultiplayerGame::Ruling(RallyEndReason reason, TeamType team) const {
    // Empty on a client that is not the master, or when the hub or the director is absent. The
    // callers use RPCManager::Instance without testing it again because a ruling exists only if it
    // was there, so this check must stay.
    if (!IsMaster() || !RPCManager::Instance || !GameManager::instance) return std::nullopt;
    return GameManager::instance->JudgeRallyEnd(reason, team);
}

void MultiplayerGame::BallMissedByTeam(TeamType team) {
    if (auto ruling = Ruling(RallyEndReason::Missed, team)) RPCManager::Instance->BallMissedByTeam_Call(team, *ruling);
}

void MultiplayerGame::BallOutsideByTeam(TeamType team) {
    LogLine(std::string("side out call BallOutsideByTeam ") + TeamName(team));
    if (auto ruling = Ruling(RallyEndReason::Out, team)) RPCManager::Instance->BallOutsideByTeam_Call(team, *ruling);
}

void MultiplayerGame::KitchAreaVolley_Foul(TeamType team) {
    if (auto ruling = Ruling(RallyEndReason::Kitchen, team)) RPCManager::Instance->KitchAreaVolley_Foul_Call(team, *ruling);
}

void MultiplayerGame::CheckTwoBounceRule() {
    if (IsMaster() && RPCManager::Instance) RPCManager::Instance->CheckTwoBounceRule_Call();
}

// The master's current standing travels with this call, so it also needs the director, unlike the
// other two bounce calls.
void MultiplayerGame::TwoBounceRuleStart() {
    if (IsMaster() && RPCManager::Instance && GameManager::instance)
        RPCManager::Instance->TwoBounceRuleStart_Call(GameManager::instance->CurrentStanding());
}

void MultiplayerGame::TwoBounceRuleEnd() {
    if (IsMaster() && RPCManager::Instance) RPCManager::Instance->TwoBounceRuleEnd_Call();
}


// LeaveGame only asks to leave the room; the scene changes here, once the session reports that the
// room has been left.
void MultiplayerGame::OnLeftRoom() { engine::Engine::Current().scenes().LoadScene(HomeSceneIndex); }

// The connection took the room with it (the room client has left it already, which brings the
// home scene): the home scene tells the player that the match is gone.
void MultiplayerGame::OnPlayerLeft(const engine::rooms::Player& player) {
    MatchEventLog::Line line;
    line["actor"] = player.actorNumber;
    line["inactive"] = player.isInactive;
    MatchEventLog::WriteEvent("playerLeft", std::move(line));
    // A member whose connection dropped may come back within the grace: the match waits.
    if (player.isInactive && watch_.GraceSeconds() > 0 && RPCManager::Instance && RPCManager::Instance->MatchStarted()) {
        watch_.MemberAway(player.actorNumber, Now());
        return;
    }
    // A member can drop first and leave for good later, so a wait begun at the drop has to end
    // here.
    watch_.StopWaitingFor(player.actorNumber);
    // Before the first serving side is known the others may never create their players:
    // the leaver's side, from the seat map, loses at once.
    if (!RPCManager::Instance || !RPCManager::Instance->MatchStarted()) {
        std::optional<TeamType> leaverTeam = TeamOfLeaver(player);
        const TeamType local = PlayerProfile::Instance()->GetTeamType();
        // If the seat map does not tell the leaver's side, the local side wins.
        TeamType winner = local;
        if (leaverTeam) winner = *leaverTeam == TeamType::Team_A ? TeamType::Team_B : TeamType::Team_A;
        EndMatchWon(winner);
        return;
    }
    // One task is enough for several leavers, since it counts the players afresh after its wait.
    if (!leaveTaskRunning_) StartTask(PlayerLeftDuringMatch());
}

// Looks the leaver up by user id in the seat list that the room keeps as JSON in its custom
// properties. The result is empty if the room, the property, a readable list or a matching seat is
// lacking.
std::optional<TeamType> MultiplayerGame::TeamOfLeaver(const engine::rooms::Player& player) const {
    const engine::rooms::Room* room = OnlineSession::Instance().Client().CurrentRoom();
    if (!room) return std::nullopt;
    auto it = room->CustomProperties().find(ConstantKeys::PLAYERS_SEAT_HASH_TABLE_JSON);
    if (it == room->CustomProperties().end()) return std::nullopt;
    auto seats = GameManager::ConvertToClass<std::vector<SeatData>>(engine::rooms::AsString(it->second));
    if (!seats) return std::nullopt;
    for (const SeatData& seat : *seats)
        if (seat.PhotonUserID == player.userId) return TeamOfSeat(PlayerProfile::Instance()->GetGameType(), seat.SeatNo);
    return std::nullopt;
}

// Judges each player by its owner's place in the room, not by whether its object still exists, so
// an inactive member's player is left out. Without a room there is nothing to check against, and
// the whole list is returned.
std::vector<IPlayerController*> MultiplayerGame::PlayersStillInTheRoom() const {
    const engine::rooms::Room* room = OnlineSession::Instance().Client().CurrentRoom();
    if (!room) return instantiatedPlayersList;
    std::vector<IPlayerController*> present;
    for (IPlayerController* player : instantiatedPlayersList) {
        auto* networked = dynamic_cast<PlayerController_MP*>(player);
        const std::int32_t owner = networked && networked->photonView ? networked->photonView->OwnerActorNr() : 0;
        const engine::rooms::Player* member = room->FindPlayer(owner);
        if (member && !member->isInactive) present.push_back(player);
    }
    return present;
}

// Waits until no more players are counted than the room reports and no rally ending is pending,
// then looks for a winner. With four players and one gone, three against a room count of 3 passes
// the first test. If no side is short, the match simply goes on.
engine::Task MultiplayerGame::PlayerLeftDuringMatch() {
    leaveTaskRunning_ = true;
    // A leaver's object goes with its owner, or stays behind as an inactive member's: either
    // way it no longer counts. A rally ending already being resolved is resolved first, so a
    // player who leaves right after the last point (its own game over came first) does not
    // change how the match ended.
    co_await engine::WaitUntil{[this] {
        const GameManager* director = GameManager::instance;
        return static_cast<int>(PlayersStillInTheRoom().size()) <= OnlineSession::Instance().RoomPlayerCount() &&
               !(director && director->RallyEndPending());
    }};
    // Lowered before the winner is worked out, so that a leave reported from here on can start a
    // task of its own.
    leaveTaskRunning_ = false;
    PlayerProfile* profile = PlayerProfile::Instance();
    if (auto winner = WinnerAfterLeave(profile->GetGameType(), profile->GetTeamType(), PlayersStillInTheRoom()))
        EndMatchWon(*winner);
}

// GameOver takes no winner, and a finished match names its winner by the serving side, so that
// side must be set before the call. Without a director or its rules engine nothing happens.
void MultiplayerGame::EndMatchWon(TeamType winner) {
    GameManager* director = GameManager::instance;
    if (!director || !director->engine) return;
    director->engine->SetServingTeam_Ref(winner);
    director->GameOver();
}

void MultiplayerGame::LogLine(const std::string& line) const {
    if (debugLogMessages) debugLogMessages->ShowErrorMessage(line);
}

// Anything other than a readable Tournament value counts as Normal, including no current room or a
// room without the property.
RoomType MultiplayerGame::PlayedInRoomType() const {
    const engine::rooms::Room* room = OnlineSession::Instance().Client().CurrentRoom();
    if (!room) return RoomType::Normal;
    auto type = room->CustomProperties().find(ConstantKeys::ROOM_TYPE);
    if (type == room->CustomProperties().end()) return RoomType::Normal;
    return engine::rooms::AsInt(type->second, 0) == static_cast<std::int64_t>(RoomType::Tournament) ? RoomType::Tournament
                                                                                                  : RoomType::Normal;
}
