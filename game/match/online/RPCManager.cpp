/*
 * Runs the start of an online match and carries the master client's decisions to each client by
 * remote calls. Methods ending in _Call pack the arguments and send, and the handlers bound in
 * Awake unpack them, check the sender and act. The start is a chain: each client makes its player
 * and reports its state, the master gathers the states and sends them back as one list, and the
 * first serve begins once the players are initialised and the states applied. Flags make each
 * stage run once, and two pending values hold calls that arrive ahead of their stage.
 */
#include "game/match/online/RPCManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/gameplay/players/appearance/PlayerTextureUpdate.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/director/GameManager.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/match/online/PlayerController_MP.h"
#include "game/match/online/RemoteCalls.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/online/PhotonView.h"

namespace rooms = engine::rooms;
using rooms::MessageInfo;
using rooms::RpcTarget;
using rooms::Values;

namespace {

constexpr float OnlinePlayerSpeed = 6.0f;

// An empty argument list reads as Team_A.
TeamType TeamOf(const Values& a) { return a.empty() ? TeamType::Team_A : static_cast<TeamType>(rooms::AsInt(a[0])); }
std::int64_t Int(TeamType team) { return static_cast<std::int64_t>(team); }

}  // namespace

// Zero means the game type has no online line-up: the master then never sends out the gathered
// states, because RPC_SyncPlayerDetails asks for a count above zero.
int RPCManager::ExpectedPlayers(GameType gameType) {
    if (gameType == GameType::Singles) return 2;
    if (gameType == GameType::Doubles) return 4;
    return 0;
}

// Handlers are bound only when the hub has a view, and the scene view is registered only inside a
// room. Outside one, without a view, the hub answers nothing and Send logs an error.
void RPCManager::Awake() {
    Instance = this;
    if (!photonView) photonView = GetComponent<PhotonView>();
    if (!photonView) photonView = gameObject().AddComponent<PhotonView>();
    if (OnlineSession::Instance().Client().InRoom()) photonView->RegisterSceneView(SceneViewId);
    if (!photonView->view) return;
    // The target given here matches the one the corresponding _Call method sends with; change both
    // together.
    Answer("RPC_InstantiatePlayers", RpcTarget::All, [this](const Values&, const MessageInfo& i) { RPC_InstantiatePlayers(i); });
    Answer("RPC_SyncPlayerDetails", RpcTarget::MasterClient, [this](const Values& a, const MessageInfo& i) {
        RPC_SyncPlayerDetails(a.empty() ? "" : rooms::AsString(a[0]), i);
    });
    // A buffered call is also replayed to a client that joins later, so its handler has to cope
    // with arriving at any stage of the set-up.
    Answer("RPC_SyncPlayerAccessories", RpcTarget::AllBuffered, [this](const Values& a, const MessageInfo& i) {
        RPC_SyncPlayerAccessories(a.empty() ? "" : rooms::AsString(a[0]), i);
    });
    Answer("RPC_SyncTeamAsFirstServer", RpcTarget::AllBuffered,
           [this](const Values& a, const MessageInfo& i) { RPC_SyncTeamAsFirstServer(TeamOf(a), i); });
    Answer("RPC_BallMissedByTeam", RpcTarget::All, [this](const Values& a, const MessageInfo& i) {
        RPC_BallMissedByTeam(RulingFrom(RallyEndReason::Missed, a), i);
    });
    Answer("RPC_BallOutsideByTeam", RpcTarget::All, [this](const Values& a, const MessageInfo& i) {
        RPC_BallOutsideByTeam(RulingFrom(RallyEndReason::Out, a), i);
    });
    Answer("RPC_KitchAreaVolley_Foul", RpcTarget::All, [this](const Values& a, const MessageInfo& i) {
        RPC_KitchAreaVolley_Foul(RulingFrom(RallyEndReason::Kitchen, a), i);
    });
    Answer("RPC_CheckTwoBounceRule", RpcTarget::All, [this](const Values&, const MessageInfo& i) { RPC_CheckTwoBounceRule(i); });
    Answer("TwoBounceRuleStart_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& i) {
        if (auto standing = StandingFrom(a)) TwoBounceRuleStart_RPC(*standing, i);
        else senders.Refuse("TwoBounceRuleStart_RPC", "the rally's standing from actor " + std::to_string(i.senderActor) + " cannot be read");
    });
    Answer("RPC_TwoBounceRuleEnd", RpcTarget::All, [this](const Values&, const MessageInfo& i) { RPC_TwoBounceRuleEnd(i); });
    // The state as JSON, then the number of the rally the master is at.
    Answer("RPC_MatchState", RpcTarget::All, [this](const Values& a, const MessageInfo& i) {
        catchUpRally_ = a.size() > 1 ? static_cast<std::int32_t>(rooms::AsInt(a[1])) : 0;
        RPC_MatchState(a.empty() ? "" : rooms::AsString(a[0]), i);
    });
}

// Clears the pointer only if it still names this hub, so a successor that has already taken its
// place stays registered.
void RPCManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RPCManager::Answer(const char* call, RpcTarget target, rooms::RpcHandler handler) {
    RemoteCalls::On(*photonView, call, target, std::move(handler));
}

// A call made without a view is logged and dropped, not queued for later.
void RPCManager::Send(const char* call, RpcTarget target, Values args) {
    if (!photonView || !photonView->view) {
        engine::Log::Error(std::string("remote call ") + call + " not sent: the match hub has no scene view");
        return;
    }
    RemoteCalls::Send(*photonView, call, target, std::move(args));
}

// The isMasterClient function, when set, replaces the session's answer; playerOwnedBy does the
// same for the object search below.
bool RPCManager::IsMaster() const { return isMasterClient ? isMasterClient() : OnlineSession::Instance().IsMasterClient(); }

// Searches all live objects on every call and returns null when the actor owns no player here,
// which RPC_SyncPlayerDetails treats as a refusal.
IPlayerController* RPCManager::PlayerOwnedBy(std::int32_t actor) const {
    if (playerOwnedBy) return playerOwnedBy(actor);
    for (engine::GameObject* object : engine::Engine::Current().Objects()) {
        auto* player = object->GetComponent<PlayerController_MP>();
        if (player && player->photonView && player->photonView->OwnerActorNr() == actor) return player;
    }
    return nullptr;
}

void RPCManager::InitializeGame_Call() { Send("RPC_InstantiatePlayers", RpcTarget::All); }
void RPCManager::SyncPlayerDetails_Call(const std::string& state) { Send("RPC_SyncPlayerDetails", RpcTarget::MasterClient, {state}); }
void RPCManager::SyncPlayerAccessories_Call(const std::string& states) {
    Send("RPC_SyncPlayerAccessories", RpcTarget::AllBuffered, {states});
}
void RPCManager::SyncTeamAsFirstServer_Call(TeamType team) { Send("RPC_SyncTeamAsFirstServer", RpcTarget::AllBuffered, {Int(team)}); }
void RPCManager::BallMissedByTeam_Call(TeamType team, const RallyDecision& decision) {
    Send("RPC_BallMissedByTeam", RpcTarget::All, RulingArgs(team, decision));
}
void RPCManager::BallOutsideByTeam_Call(TeamType team, const RallyDecision& decision) {
    Send("RPC_BallOutsideByTeam", RpcTarget::All, RulingArgs(team, decision));
}
void RPCManager::KitchAreaVolley_Foul_Call(TeamType team, const RallyDecision& decision) {
    Send("RPC_KitchAreaVolley_Foul", RpcTarget::All, RulingArgs(team, decision));
}
void RPCManager::CheckTwoBounceRule_Call() { Send("RPC_CheckTwoBounceRule", RpcTarget::All); }
void RPCManager::TwoBounceRuleStart_Call(const MatchStanding& standing) {
    Send("TwoBounceRuleStart_RPC", RpcTarget::All, StandingArgs(standing));
}

// The reason isn't sent, since each reason has a call of its own and the receiving handler passes
// it to RulingFrom.
Values RPCManager::RulingArgs(TeamType side, const RallyDecision& decision) {
    return {Int(side), static_cast<std::int64_t>(decision.rally), static_cast<std::int64_t>(decision.outcome)};
}

// Rebuilds a decision from side, rally and outcome, in that order. The side becomes lastHitter, a
// missing rally becomes -1, and an outcome that is missing or outside 0 to 2 becomes Point.
// Arguments 1, 7, 2 give the side numbered 1, rally 7 and the outcome numbered 2.
RallyDecision RPCManager::RulingFrom(RallyEndReason reason, const Values& args) {
    RallyDecision decision;
    decision.reason = reason;
    decision.lastHitter = TeamOf(args);
    decision.rally = args.size() > 1 ? static_cast<std::int32_t>(rooms::AsInt(args[1])) : -1;
    const std::int64_t outcome = args.size() > 2 ? rooms::AsInt(args[2]) : -1;
    decision.outcome = outcome >= 0 && outcome <= 2 ? static_cast<RallyOutcome>(outcome) : RallyOutcome::Point;
    return decision;
}

// StandingFrom reads these eight values by index, so their order and number must change in both
// places.
Values RPCManager::StandingArgs(const MatchStanding& standing) {
    return {static_cast<std::int64_t>(standing.rally),      Int(standing.servingTeam),
            static_cast<std::int64_t>(standing.serverNo),   static_cast<std::int64_t>(standing.receiverNo),
            static_cast<std::int64_t>(standing.teamAScore), static_cast<std::int64_t>(standing.teamBScore),
            standing.matchPoint,                            static_cast<std::int64_t>(standing.maxMatchScore)};
}

// All or nothing: one missing or out-of-range number rejects the whole standing, so a half-read
// score is never applied.
std::optional<MatchStanding> RPCManager::StandingFrom(const Values& args) {
    if (args.size() < 8) return std::nullopt;
    auto small = [&](std::size_t i, std::int64_t lo, std::int64_t hi) -> std::optional<std::int32_t> {
        // The fallback lies just below the allowed range, so a value that can't be read as a
        // number fails the next test. For a server number, allowed from 1 to 2, the fallback is 0.
        const std::int64_t v = rooms::AsInt(args[i], lo - 1);
        if (v < lo || v > hi) return std::nullopt;
        return static_cast<std::int32_t>(v);
    };
    constexpr std::int64_t MaxScore = 1000000;
    // Rallies count from 1 here, because TwoBounceRuleStart_RPC takes a current rally of 0 to mean
    // that play hasn't begun.
    auto rally = small(0, 1, std::numeric_limits<std::int32_t>::max());
    auto team = small(1, 0, 1);
    auto server = small(2, 1, 2);
    auto receiver = small(3, 1, 2);
    auto a = small(4, 0, MaxScore);
    auto b = small(5, 0, MaxScore);
    // Index 6 is skipped because it holds the match point flag, which is read as a bool below.
    auto max = small(7, 0, MaxScore);
    if (!rally || !team || !server || !receiver || !a || !b || !max) return std::nullopt;
    return MatchStanding{*rally, static_cast<TeamType>(*team), *server, *receiver, *a, *b, rooms::AsBool(args[6]), *max};
}
void RPCManager::TwoBounceRuleEnd_Call() { Send("RPC_TwoBounceRuleEnd", RpcTarget::All); }

void RPCManager::RPC_InstantiatePlayers(const MessageInfo& info) {
    if (!senders.FromMaster("RPC_InstantiatePlayers", info)) return;
    MultiplayerGame* game = MultiplayerGame::Instance;
    if (!game) {
        ::engine::Log::Error("RPC_InstantiatePlayers arrived before the match set-up exists; no player is made");
        return;
    }
    // A master who took over may start the match again; one player per client is enough.
    if (playerCreated_) return;
    // Set before the player is requested, so a second call arriving before the callback can't make
    // another. The early return above leaves it unset, so a later call can still succeed once the
    // set-up exists.
    playerCreated_ = true;
    game->InstantiatePlayer(false, "", [this](IPlayerController* player) {
        if (!player) return;
        PlayerProfile* profile = PlayerProfile::Instance();
        ::PlayerStateData state;
        state.playerSpeed = OnlinePlayerSpeed;
        state.ballServerNumber = player->BallServerNo();
        state.outfitShortCode = profile->GetSelectedOutfit();
        state.paddleShortCode = profile->GetSelectedPaddle();
        state.teamType = profile->GetTeamType();
        // Initialize comes before the report below, which is built from the player's own state:
        // the master compares its team and server number with the player object it sees for this
        // actor.
        player->Initialize(state, player->GetPosition());
        if (IAimPrecision* aim = player->MyAimPrecision()) aim->Initialize();
        if (GameManager::instance && GameManager::instance->engine) GameManager::instance->engine->CurrentServerNumber = 1;
        SyncPlayerDetails_Call(GameManager::ConvertToJson(player->PlayerStateData()));
        EventManager::onSettingCamera.Raise(profile->GetTeamType(), player->GetCameraTarget());
    });
}

// Gathers one accepted state per actor on the master and sends the full list once. In Doubles, the
// fourth accepted state brings the list to 4 and triggers the send; a refused state doesn't count
// towards it.
void RPCManager::RPC_SyncPlayerDetails(const std::string& json, const MessageInfo& info) {
    if (!IsMaster()) {
        senders.Refuse("RPC_SyncPlayerDetails", "this client is not the master client");
        return;
    }
    auto state = GameManager::ConvertToClass<::PlayerStateData>(json);
    if (!state) {
        senders.Refuse("RPC_SyncPlayerDetails", "the state from actor " + std::to_string(info.senderActor) + " cannot be read");
        return;
    }
    // A state counts only for the sender's own player: same side and server number as the
    // player object that actor owns here, and one state per actor.
    IPlayerController* own = PlayerOwnedBy(info.senderActor);
    if (!own || own->MyTeamType() != state->teamType || own->BallServerNo() != state->ballServerNumber) {
        senders.Refuse("RPC_SyncPlayerDetails",
                       "actor " + std::to_string(info.senderActor) + " sent a state that is not its own player's");
        return;
    }
    if (std::find(statesFrom_.begin(), statesFrom_.end(), info.senderActor) != statesFrom_.end()) {
        senders.Refuse("RPC_SyncPlayerDetails", "actor " + std::to_string(info.senderActor) + " sent its state twice");
        return;
    }
    statesFrom_.push_back(info.senderActor);
    // The opening roles go to number 1 on each side, with Team_A serving. This agrees with the
    // Team_A that WaitTillAllPlayersInitialized names as first server.
    if (state->teamType == TeamType::Team_B && state->ballServerNumber == 1) state->isRecieving = true;
    if (state->teamType == TeamType::Team_A && state->ballServerNumber == 1) state->isServing = true;
    instantiatePlayerStateDataList.push_back(*state);
    const int expected = ExpectedPlayers(PlayerProfile::Instance()->GetGameType());
    if (expected > 0 && static_cast<int>(instantiatePlayerStateDataList.size()) == expected && !statesSent_) {
        statesSent_ = true;
        SyncPlayerAccessories_Call(GameManager::ConvertToJson(instantiatePlayerStateDataList));
    }
}

void RPCManager::RPC_SyncPlayerAccessories(const std::string& json, const MessageInfo& info) {
    if (!senders.FromMaster("RPC_SyncPlayerAccessories", info) || statesApplied_) return;
    auto states = GameManager::ConvertToClass<std::vector<::PlayerStateData>>(json);
    if (!states) {
        engine::Log::Error("the players' states from the master client cannot be read");
        return;
    }
    // Set only after the list has been read, so an unreadable one doesn't block a later good one.
    statesApplied_ = true;
    StartTask(WaitTillAllPlayersInitialized(std::move(*states)));
}

// The states are taken by value because the coroutine outlives its caller; a reference could
// dangle by the time the wait ends.
engine::Task RPCManager::WaitTillAllPlayersInitialized(std::vector<::PlayerStateData> states) {
    const int expected = ExpectedPlayers(PlayerProfile::Instance()->GetGameType());
    // The remote players become initialised through their own streams, so clients can pass this
    // point at different moments. A match set-up that doesn't exist yet simply prolongs the wait.
    co_await engine::WaitUntil{[expected] {
        MultiplayerGame* game = MultiplayerGame::Instance;
        if (!game) return false;
        int initialized = 0;
        for (IPlayerController* player : game->GetPlayerControllerList())
            if (player && player->IsInitialized()) ++initialized;
        return initialized >= expected;
    }};
    ApplyStates(states);
    // Raised only after the states are applied, since from here on RPC_SyncTeamAsFirstServer may
    // elect a server at once. The master now names the side, and another client picks up a side
    // that came early.
    statesInPlace_ = true;
    if (IsMaster()) SyncTeamAsFirstServer_Call(TeamType::Team_A);
    else if (pendingFirstServer_) StartFirstServe(*pendingFirstServer_);
}

// Pairs each state with a player by team and server number, not by list position, so the order in
// which the master received them doesn't matter. If several players fit, the last one is used.
void RPCManager::ApplyStates(const std::vector<::PlayerStateData>& states) {
    MultiplayerGame* game = MultiplayerGame::Instance;
    if (!game) return;
    for (const ::PlayerStateData& state : states) {
        IPlayerController* match = nullptr;
        for (IPlayerController* player : game->GetPlayerControllerList())
            if (player && player->MyTeamType() == state.teamType && player->BallServerNo() == state.ballServerNumber)
                match = player;
        if (!match) {
            engine::Log::Warning("a player state matches no player of this match; skipped");
            continue;
        }
        match->SetPlayerStateData(state);
        if (PlayerTextureUpdate* look = match->GetPlayerTextureUpdate()) {
            look->SetOutfit(state.outfitShortCode.value_or(""));
            look->SetPaddle(state.paddleShortCode.value_or(""));
        }
    }
}

void RPCManager::RPC_SyncTeamAsFirstServer(TeamType team, const MessageInfo& info) {
    if (!senders.FromMaster("RPC_SyncTeamAsFirstServer", info) || matchStarted_) return;
    // The master names the side once it has seen every player initialised; this client may
    // not have yet (the remote players' streams arrive on their own), and electing a server
    // among players whose states are not in place would put it out of step for the match.
    if (!statesInPlace_) {
        // Held until WaitTillAllPlayersInitialized has applied the states; a newer call replaces
        // the held side.
        pendingFirstServer_ = team;
        return;
    }
    StartFirstServe(team);
}

// The order matters: the serving side is set before the election within it, and the rally is
// opened before any held standing is applied. Without a director or its engine it returns with
// matchStarted_ still false, so the match doesn't count as started.
void RPCManager::StartFirstServe(TeamType team) {
    pendingFirstServer_.reset();
    GameManager* director = GameManager::instance;
    if (!director || !director->engine) return;
    matchStarted_ = true;
    director->engine->SetServingTeam_Ref(team);
    director->engine->ElectFirstServerInTeam();
    director->engine->VerifyServeRule();
    // A ball that came before the server was known goes to the server's hand now.
    if (MultiplayerGame::Instance && MultiplayerGame::Instance->GetBall_Ref())
        MultiplayerGame::Instance->GetBall_Ref()->SetBallParent();
    director->StartFirstRally();
    EventManager::onTwoBounceRuleStart.Raise();
    // Only the master waits for a server and makes the ball, so the clients don't each create one.
    if (IsMaster()) StartTask(Wait());
    if (pendingFirstStart_) {
        // Copied out first, because reset destroys the held value that ApplyRallyStart needs.
        const MatchStanding standing = *pendingFirstStart_;
        pendingFirstStart_.reset();
        director->ApplyRallyStart(standing);
    }
}

// Polls until some player is marked as serving, then creates the ball, so that a server exists
// before the ball does.
engine::Task RPCManager::Wait() {
    co_await engine::WaitUntil{[] {
        MultiplayerGame* game = MultiplayerGame::Instance;
        if (!game) return false;
        for (IPlayerController* player : game->GetPlayerControllerList())
            if (player && player->IsServing()) return true;
        return false;
    }};
    if (MultiplayerGame::Instance) MultiplayerGame::Instance->InstantiateBall();
}

// Common path of the three rally-ending calls. A ruling is dropped if it doesn't come from the
// master or if there is no GameManager to apply it.
void RPCManager::ApplyRuling(const char* call, const RallyDecision& decision, const MessageInfo& info) {
    if (senders.FromMaster(call, info) && GameManager::instance) GameManager::instance->ApplyRallyEnd(decision);
}
void RPCManager::RPC_BallMissedByTeam(const RallyDecision& decision, const MessageInfo& info) {
    ApplyRuling("RPC_BallMissedByTeam", decision, info);
}
void RPCManager::RPC_BallOutsideByTeam(const RallyDecision& decision, const MessageInfo& info) {
    ApplyRuling("RPC_BallOutsideByTeam", decision, info);
}
void RPCManager::RPC_KitchAreaVolley_Foul(const RallyDecision& decision, const MessageInfo& info) {
    ApplyRuling("RPC_KitchAreaVolley_Foul", decision, info);
}
void RPCManager::RPC_CheckTwoBounceRule(const MessageInfo& info) {
    if (senders.FromMaster("RPC_CheckTwoBounceRule", info) && GameManager::instance) GameManager::instance->CheckTwoBounceRule();
}
void RPCManager::TwoBounceRuleStart_RPC(const MatchStanding& standing, const MessageInfo& info) {
    if (!senders.FromMaster("TwoBounceRuleStart_RPC", info) || !GameManager::instance) return;
    // The first rally starts here once the first server is elected.
    if (GameManager::instance->CurrentRally() == 0) {
        pendingFirstStart_ = standing;
        return;
    }
    GameManager::instance->ApplyRallyStart(standing);
}
void RPCManager::RPC_TwoBounceRuleEnd(const MessageInfo& info) {
    if (senders.FromMaster("RPC_TwoBounceRuleEnd", info) && GameManager::instance) GameManager::instance->TwoBounceRuleEnd();
}
