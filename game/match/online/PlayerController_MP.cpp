/*
 * Splits a player's serves and hits between its owner's client and the master client. The owner
 * sends a serve as a remote call to all; the master launches it from the sent values if they fit
 * its own picture. A hit is played on the owner's client at once and claimed to the master, which
 * judges it against the ball's history and the trail of positions recorded in FixedUpdate, then
 * launches it, raises a kitchen foul or refuses it. Awake has to register the handlers before such
 * calls can arrive, and calls from an actor that does not control the player are dropped.
 */
#include "game/match/online/PlayerController_MP.h"

#include <cmath>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/match/eventlog/MatchEventLog.h"
#include "game/match/online/Ball_MP.h"
#include "game/match/online/ShotReferee.h"
#include "game/services/online/OnlineSession.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/match/director/GameManager.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/match/online/RemoteCalls.h"
#include "game/match/online/WireValues.h"
#include "game/services/online/PhotonView.h"

using engine::rooms::MessageInfo;
using engine::rooms::RpcTarget;
using engine::rooms::Values;

namespace {
using WireValues::Micros;
using WireValues::Millis;
using WireValues::Point;
engine::rooms::Vec3 Wire(const glm::vec3& v) { return WireValues::Of(v); }
const char* TeamName(TeamType team) { return team == TeamType::Team_A ? "Team_A" : "Team_B"; }
TeamType TeamOf(const engine::rooms::Value& v) { return static_cast<TeamType>(engine::rooms::AsInt(v)); }
int IntOf(const engine::rooms::Value& v) { return static_cast<int>(engine::rooms::AsInt(v)); }
}  // namespace

// Finds the view and gives it its network identity first, because the handlers below are
// registered on that view. Without a view the base set-up still runs, but no handler is
// registered. A handler ignores a call with too few values, so its size check must grow with the
// values it reads.
void PlayerController_MP::Awake() {
    if (!photonView) photonView = GetComponent<PhotonView>();
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    PlayerController::Awake();
    if (!photonView) return;
    RemoteCalls::On(*photonView, "RPC_SyncBallServerPlayerNo", RpcTarget::All,
                    [this](const Values& a, const MessageInfo& info) {
                        if (a.size() >= 2) RPC_SyncBallServerPlayerNo(IntOf(a[0]), IntOf(a[1]), info);
                    });
    // The side and server number, then the serve as its owner made it: the rally, when
    // (match clock, microseconds), from where and at which target.
    RemoteCalls::On(*photonView, "ServeBall_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (a.size() < 2) return;
        // Only the master takes this branch, and only for another client's player: it launches the
        // ball from the values sent. Its own player's serve, and the serve on the other clients,
        // go on to ServeBall_RPC.
        if (a.size() >= 6 && !IsMine() && OnlineSession::Instance().IsMasterClient() && FromController("ServeBall_RPC", info) &&
            IsMe(TeamOf(a[0]), IntOf(a[1]))) {
            SetIsServing(false);
            LaunchRemoteServe(IntOf(a[2]), Millis(a[3]), Point(a[4]), Point(a[5]));
            return;
        }
        ServeBall_RPC(TeamOf(a[0]), IntOf(a[1]), info);
    });
    // The hit as the owner's client saw it: rally, when, contact, stance, kitchen flag,
    // bounces since the last shot, and the aimed target.
    RemoteCalls::On(*photonView, "RPC_ClaimShot", RpcTarget::MasterClient, [this](const Values& a, const MessageInfo& info) {
        if (a.size() < 7) return;
        // The side comes from this copy of the player and not from the message, so a claim can't
        // be made in the other side's name.
        ShotClaim claim{IntOf(a[0]), MyTeamType(), Millis(a[1]), Point(a[2]),
                        Point(a[3]), engine::rooms::AsBool(a[4]), IntOf(a[5])};
        RPC_ClaimShot(claim, Point(a[6]), info);
    });
    RemoteCalls::On(*photonView, "ShotBall_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (a.size() >= 2) ShotBall_RPC(TeamOf(a[0]), IntOf(a[1]), info);
    });
}

void PlayerController_MP::Start() {
    PlayerController::Start();
    if (playerMarker) playerMarker->SetActive(IsMine());
}

// Takes the player out of the match's list so that no pointer to a disabled player stays there.
// The match object may already be gone, hence the check.
void PlayerController_MP::OnDisable() {
    PlayerController::OnDisable();
    if (MultiplayerGame::Instance) MultiplayerGame::Instance->RemovePlayer(this);
}

bool PlayerController_MP::IsMine() const { return photonView && photonView->IsMine(); }

// Gives 0 while there is no view.
std::int32_t PlayerController_MP::ControllerActor() const { return photonView ? photonView->ControllerActorNr() : 0; }

void PlayerController_MP::Initialize(::PlayerStateData record, const glm::vec3& position) {
    PlayerController::Initialize(std::move(record), position);
    if (GameManager::instance && GameManager::instance->gameSettings)
        GameManager::instance->gameSettings->InstantiateControls(this);
}

void PlayerController_MP::MoveFromDoubleJoystickController(float horizontalAxis, float verticalAxis) {
    SetHorizontal(horizontalAxis);
    SetVertical(verticalAxis);
    PlayerController::MoveFromDoubleJoystickController(horizontalAxis, verticalAxis);
}

// The serve animation releases the ball on every copy; the owner alone asks every copy to
// serve, since the service takes calls through a player's view from its controller only.
void PlayerController_MP::ServeBall() {
    if (!IsMine() || !photonView) return;
    // Without a serve position the player's own position is used, and without an aim the target is
    // the starting point itself. The values sent below must keep the order in which Awake's
    // handler reads them.
    const glm::vec3 from = servePosition ? servePosition->position() : GetPosition();
    const glm::vec3 target = AimPrecision ? AimPrecision->GetPosition() : from;
    const std::int32_t rally = GameManager::instance ? GameManager::instance->CurrentRally() : 0;
    RemoteCalls::Send(*photonView, "ServeBall_RPC", RpcTarget::All,
                      {static_cast<std::int64_t>(MyTeamType()), static_cast<std::int64_t>(BallServerNo()),
                       static_cast<std::int64_t>(rally), Micros(OnlineSession::Instance().MatchClockMs()), Wire(from),
                       Wire(target)});
}

// Runs on the master for another client's serve. Both ways out launch the ball, so a serve is
// answered whether or not its values are believed; only without a networked ball does nothing
// happen.
void PlayerController_MP::LaunchRemoteServe(std::int32_t rally, double atMs, const glm::vec3& from, const glm::vec3& target) {
    auto* ball = dynamic_cast<Ball_MP*>(Ball_Ref);
    if (!ball) return;
    constexpr float ServeSpotTolerance = 2.5f;
    constexpr double MaxServeAgeMs = 1000.0;
    const glm::vec3 spot = servePosition ? servePosition->position() : GetPosition();
    const double now = OnlineSession::Instance().MatchClockMs();
    const std::int32_t current = GameManager::instance ? GameManager::instance->CurrentRally() : 0;
    // The serve must belong to the current rally, start within 2.5 units of the spot seen here,
    // and be at most 1000 ms old or 60 ms ahead of this clock. With now at 5000, a serve stamped
    // 4200 is 800 ms old and passes, while one stamped 3900 is 1100 ms old and goes from the spot
    // instead.
    if (rally == current && glm::length(from - spot) <= ServeSpotTolerance && now - atMs <= MaxServeAgeMs && atMs <= now + 60.0) {
        ball->LaunchPlayedShot(from, target, MyTeamType(), false, atMs);
        return;
    }
    // A serve the master cannot place where its owner made it still goes, from the server's
    // spot as the master sees it, so that the rally is not stuck with the ball in hand.
    MatchEventLog::Line line;
    line["rally"] = current;
    line["team"] = static_cast<int>(MyTeamType());
    line["reason"] = "serve from elsewhere";
    MatchEventLog::WriteEvent("shotRefused", std::move(line));
    // The owner's target is kept, but the launch is timed from now, since the time sent may be
    // what failed the check.
    ball->LaunchPlayedShot(spot, target, MyTeamType(), false, now);
}

void PlayerController_MP::TriggerEnter(const std::string& tag) {
    // Only the owner's client judges its player's contacts; the copies elsewhere never do.
    if (!IsMine()) return;
    // A ball this side played last (a partner's shot this client has already heard of) is
    // not this player's to hit again.
    if (tag == ConstantKeys::BALL_TAG && Ball_Ref && Ball_Ref->IsHitByPlayer(MyTeamType())) return;
    // Nor a ball this client has seen go out, into the net or down twice.
    if (auto* ball = dynamic_cast<Ball_MP*>(Ball_Ref); tag == ConstantKeys::BALL_TAG && ball && !ball->OwnFlightLive()) return;
    // The contact, bounces and kitchen flag are read before the base call, which may play the shot
    // and so change the ball. The claim has to describe the moment of the hit.
    const bool hit = tag == ConstantKeys::BALL_TAG && !IsServing() && Ball_Ref && Ball_Ref->GetIsPlaying();
    const glm::vec3 contact = hit ? Ball_Ref->GetPosition() : glm::vec3(0.0f);
    const std::int32_t bounces = hit ? Ball_Ref->BounceCount() : 0;
    const bool inKitchen = IsInKitchenArea();
    PlayerController::TriggerEnter(tag);
    // The master's own hit needs no claim, as the master would be asking itself.
    if (!hit || OnlineSession::Instance().IsMasterClient() || !photonView) return;
    const std::int32_t rally = GameManager::instance ? GameManager::instance->CurrentRally() : 0;
    const double at = OnlineSession::Instance().MatchClockMs();
    const glm::vec3 target = AimPrecision ? AimPrecision->GetPosition() : contact;
    MatchEventLog::Line line;
    line["rally"] = rally;
    line["team"] = static_cast<int>(MyTeamType());
    MatchEventLog::WriteEvent("hitClaim", std::move(line));
    RemoteCalls::Send(*photonView, "RPC_ClaimShot", RpcTarget::MasterClient,
                      {static_cast<std::int64_t>(rally), Micros(at), Wire(contact), Wire(GetPosition()), inKitchen,
                       static_cast<std::int64_t>(bounces), Wire(target)});
}

// Judges a claimed hit on the master. The claim tells of a moment already past, so it is compared
// with the recorded ball history and player trail rather than with where things are now.
void PlayerController_MP::RPC_ClaimShot(const ShotClaim& claim, const glm::vec3& target, const MessageInfo& info) {
    if (!FromController("RPC_ClaimShot", info) || !OnlineSession::Instance().IsMasterClient()) return;
    auto* ball = dynamic_cast<Ball_MP*>(Ball_Ref);
    if (!ball) return;
    ShotReferee referee;
    if (const engine::Transform* centre = EventManager::GetCourtCenterPoint()) {
        referee.netPoint = centre->position();
        glm::vec3 normal = centre->forward();
        // Flattening keeps the net's normal horizontal: a forward of (0, 0.6, 0.8) becomes (0, 0,
        // 0.8) and then (0, 0, 1). A centre pointing straight up leaves almost no length to
        // normalize, so the referee's default normal stays.
        normal.y = 0.0f;
        if (glm::length(normal) > 1e-5f) referee.netNormal = glm::normalize(normal);
    }
    const double now = OnlineSession::Instance().MatchClockMs();
    const std::int32_t rally = GameManager::instance ? GameManager::instance->CurrentRally() : 0;
    ShotReferee::Ruling ruling = referee.Judge(claim, now, rally, ball->History(), trail_, ball->LastTeamWhoHitTheBall());
    // This overrides an accepted hit and a kitchen foul alike, so neither can count once the rally
    // was closed at the claimed time. A claim already refused keeps its own reason.
    if (ruling.verdict != ShotReferee::Verdict::Refused && !ball->RallyStillOpenAt(claim.atMs))
        ruling = {ShotReferee::Verdict::Refused, "after the rally ended"};
    switch (ruling.verdict) {
        case ShotReferee::Verdict::Accepted:
            ball->LaunchPlayedShot(claim.contact, target, claim.side, claim.inKitchen, claim.atMs);
            return;
        case ShotReferee::Verdict::KitchenFoul:
            ball->ReleaseHeldBefore(claim.atMs);
            // Play stops before the foul is raised, so its listeners find the ball already out of
            // play.
            ball->SetIsPlaying(false);
            EventManager::onKitchenAreaVolleyFoul.Raise(claim.side);
            return;
        case ShotReferee::Verdict::Refused: break;
    }
    MatchEventLog::Line line;
    line["rally"] = claim.rally;
    line["team"] = static_cast<int>(claim.side);
    line["reason"] = ruling.reason;
    MatchEventLog::WriteEvent("shotRefused", std::move(line));
    // The hitter's client flew its own shot ahead of this answer: it takes the ball back.
    ball->SendFlightState();
    engine::Log::Warning(std::string("a hit claimed by ") + TeamName(claim.side) + " was refused: " + ruling.reason);
}

// Recorded after the base step, so the sample holds this step's position. The master keeps a trail
// for its copy of each player, and RPC_ClaimShot reads it.
void PlayerController_MP::FixedUpdate() {
    PlayerController::FixedUpdate();
    if (OnlineSession::Instance().IsMasterClient())
        trail_.Push({OnlineSession::Instance().MatchClockMs(), GetPosition(), IsInKitchenArea()});
}

// Only sends the request; the shot itself is played on each copy when ShotBall_RPC arrives.
void PlayerController_MP::ShotBall() {
    if (!IsMine() || !photonView) return;
    RemoteCalls::Send(*photonView, "ShotBall_RPC", RpcTarget::All,
                      {static_cast<std::int64_t>(MyTeamType()), static_cast<std::int64_t>(BallServerNo())});
}

void PlayerController_MP::TriggerExit(const std::string&) {}

void PlayerController_MP::SyncBallServerPlayerNo_Call(int serverNo) {
    if (!photonView) return;
    RemoteCalls::Send(*photonView, "RPC_SyncBallServerPlayerNo", RpcTarget::All,
                      {static_cast<std::int64_t>(ControllerActor()), static_cast<std::int64_t>(serverNo)});
}

// Compares the sender reported with the message, not an actor named in its values, with the view's
// current controller. A mismatch is logged and the caller drops the call.
bool PlayerController_MP::FromController(const char* call, const MessageInfo& info) const {
    if (info.senderActor == ControllerActor()) return true;
    engine::Log::Warning(std::string("remote call ") + call + " refused: actor " + std::to_string(info.senderActor) +
                         " does not control this player (actor " + std::to_string(ControllerActor()) + " does)");
    return false;
}

// Both parts must match: a call for server 2 of Team_A is ignored by a player whose number is now
// 1, even on the same side.
bool PlayerController_MP::IsMe(TeamType teamType, int serverNo) const {
    return teamType == MyTeamType() && serverNo == BallServerNo();
}

// The actor named in the call must be the controller as well as the sender. The aim gets the same
// number, so that player and aim agree on who serves.
void PlayerController_MP::RPC_SyncBallServerPlayerNo(int actorNo, int serverNo, const MessageInfo& info) {
    if (!FromController("RPC_SyncBallServerPlayerNo", info) || actorNo != ControllerActor()) return;
    SetBallServerNo(serverNo);
    if (AimPrecision) AimPrecision->SetMyServerNo(serverNo);
}

void PlayerController_MP::ServeBall_RPC(TeamType teamType, int serverNo, const MessageInfo& info) {
    if (!FromController("ServeBall_RPC", info) || !IsMe(teamType, serverNo)) return;
    // The owner stopped serving when its serve began; the other copies follow it here.
    SetIsServing(false);
    // The owner's copy serves; the others wait for the master's launch of it.
    if (IsMine()) PlayerController::ServeBall();
}

void PlayerController_MP::ShotBall_RPC(TeamType teamType, int serverNo, const MessageInfo& info) {
    if (debuggLogMessages) debuggLogMessages->ShowErrorMessage(std::string("play shot by teamType: ") + (teamType == TeamType::Team_A ? "Team_A" : "Team_B"));
    if (!FromController("ShotBall_RPC", info) || !IsMe(teamType, serverNo)) return;
    // Calls the base version by name, because this class's own ShotBall would send the remote call
    // again and never end. ServeBall_RPC does the same for the serve.
    PlayerController::ShotBall();
}
