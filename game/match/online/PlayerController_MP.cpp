/*
 * Turns a local serve or shot into a remote call and runs the base-class action only when that
 * call arrives, on the owner as on the other copies. ServeBall, ShotBall and
 * SyncBallServerPlayerNo_Call send; the handlers registered in Awake receive, check the sender
 * with FromController and then act. Serve and shot calls also carry a team and a server number,
 * which IsMe compares with this copy's own. These two values must therefore agree between clients
 * before a serve, or a copy ignores the call.
 */
#include "game/match/online/PlayerController_MP.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/match/director/GameManager.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/match/online/RemoteCalls.h"
#include "game/services/online/PhotonView.h"

using engine::rooms::MessageInfo;
using engine::rooms::RpcTarget;
using engine::rooms::Values;

namespace {
TeamType TeamOf(const engine::rooms::Value& v) { return static_cast<TeamType>(engine::rooms::AsInt(v)); }
int IntOf(const engine::rooms::Value& v) { return static_cast<int>(engine::rooms::AsInt(v)); }
}  // namespace

void PlayerController_MP::Awake() {
    if (!photonView) photonView = GetComponent<PhotonView>();
    // A view that is already set is kept. Other networked components repeat this step, so it does
    // not matter which of them wakes first.
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    PlayerController::Awake();
    if (!photonView) return;
    RemoteCalls::On(*photonView, "RPC_SyncBallServerPlayerNo", RpcTarget::All,
                    [this](const Values& a, const MessageInfo& info) {
                        // A call with fewer than two arguments is dropped before anything is
                        // indexed; extra arguments are ignored.
                        if (a.size() >= 2) RPC_SyncBallServerPlayerNo(IntOf(a[0]), IntOf(a[1]), info);
                    });
    RemoteCalls::On(*photonView, "ServeBall_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (a.size() >= 2) ServeBall_RPC(TeamOf(a[0]), IntOf(a[1]), info);
    });
    RemoteCalls::On(*photonView, "ShotBall_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (a.size() >= 2) ShotBall_RPC(TeamOf(a[0]), IntOf(a[1]), info);
    });
}

void PlayerController_MP::Start() {
    PlayerController::Start();
    if (playerMarker) playerMarker->SetActive(IsMine());
}

void PlayerController_MP::OnDisable() {
    PlayerController::OnDisable();
    if (MultiplayerGame::Instance) MultiplayerGame::Instance->RemovePlayer(this);
}

bool PlayerController_MP::IsMine() const { return photonView && photonView->IsMine(); }

std::int32_t PlayerController_MP::ControllerActor() const { return photonView ? photonView->ControllerActorNr() : 0; }

void PlayerController_MP::Initialize(::PlayerStateData record, const glm::vec3& position) {
    // The record is moved into the base class, so it must not be read after this line. The
    // controls are made afterwards, for a player that already has its record.
    PlayerController::Initialize(std::move(record), position);
    if (GameManager::instance && GameManager::instance->gameSettings)
        GameManager::instance->gameSettings->InstantiateControls(this);
}

void PlayerController_MP::MoveFromDoubleJoystickController(float horizontalAxis, float verticalAxis) {
    // The sticks are stored because Player_MP_Input reads Horizontal() and Vertical() when it
    // writes the owner's stream.
    SetHorizontal(horizontalAxis);
    SetVertical(verticalAxis);
    PlayerController::MoveFromDoubleJoystickController(horizontalAxis, verticalAxis);
}

// The serve animation releases the ball on every copy; the owner alone asks every copy to
// serve, since the service takes calls through a player's view from its controller only.
void PlayerController_MP::ServeBall() {
    if (!IsMine() || !photonView) return;
    RemoteCalls::Send(*photonView, "ServeBall_RPC", RpcTarget::All,
                      {static_cast<std::int64_t>(MyTeamType()), static_cast<std::int64_t>(BallServerNo())});
}

// As with ServeBall, nothing is played here: the owner's shot also waits for ShotBall_RPC.
void PlayerController_MP::ShotBall() {
    if (!IsMine() || !photonView) return;
    RemoteCalls::Send(*photonView, "ShotBall_RPC", RpcTarget::All,
                      {static_cast<std::int64_t>(MyTeamType()), static_cast<std::int64_t>(BallServerNo())});
}

// The empty override keeps the base class's trigger handling from running for a networked player.
void PlayerController_MP::TriggerExit(const std::string&) {}

void PlayerController_MP::SyncBallServerPlayerNo_Call(int serverNo) {
    if (!photonView) return;
    RemoteCalls::Send(*photonView, "RPC_SyncBallServerPlayerNo", RpcTarget::All,
                      {static_cast<std::int64_t>(ControllerActor()), static_cast<std::int64_t>(serverNo)});
}

bool PlayerController_MP::FromController(const char* call, const MessageInfo& info) const {
    // With controller actor 3, a call sent by actor 2 is logged and refused. Without a view
    // ControllerActor() is 0.
    if (info.senderActor == ControllerActor()) return true;
    engine::Log::Warning(std::string("remote call ") + call + " refused: actor " + std::to_string(info.senderActor) +
                         " does not control this player (actor " + std::to_string(ControllerActor()) + " does)");
    return false;
}

bool PlayerController_MP::IsMe(TeamType teamType, int serverNo) const {
    // Both parts must match: for server 2 of Team_A, a call for Team_A and 1 belongs to the
    // partner.
    return teamType == MyTeamType() && serverNo == BallServerNo();
}

void PlayerController_MP::RPC_SyncBallServerPlayerNo(int actorNo, int serverNo, const MessageInfo& info) {
    // The sender and the actor named in the arguments must both be the controller. A wrong sender
    // is logged, a wrong actorNo is dropped silently.
    if (!FromController("RPC_SyncBallServerPlayerNo", info) || actorNo != ControllerActor()) return;
    // Later serve and shot calls are matched against this number, and the aim is given the same
    // one.
    SetBallServerNo(serverNo);
    if (AimPrecision) AimPrecision->SetMyServerNo(serverNo);
}

void PlayerController_MP::ServeBall_RPC(TeamType teamType, int serverNo, const MessageInfo& info) {
    if (!FromController("ServeBall_RPC", info) || !IsMe(teamType, serverNo)) return;
    // The owner stopped serving when its serve began; the other copies follow it here.
    SetIsServing(false);
    // The call is qualified on purpose: a plain ServeBall() would reach the override above and
    // send the request again instead of serving.
    PlayerController::ServeBall();
}

void PlayerController_MP::ShotBall_RPC(TeamType teamType, int serverNo, const MessageInfo& info) {
    if (debuggLogMessages) debuggLogMessages->ShowErrorMessage(std::string("play shot by teamType: ") + (teamType == TeamType::Team_A ? "Team_A" : "Team_B"));
    if (!FromController("ShotBall_RPC", info) || !IsMe(teamType, serverNo)) return;
    PlayerController::ShotBall();
}
