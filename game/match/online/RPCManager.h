#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/net/rooms/NetworkView.h"
#include "game/base/vocabulary/GameType.h"
#include "game/base/vocabulary/PlayerStateData.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/gameplay/rules/MatchStanding.h"
#include "game/gameplay/rules/RallyDecision.h"
#include "game/match/online/MasterSenderCheck.h"
#include "game/match/online/MatchState.h"

class IPlayerController;
class PhotonView;

// The match-level hub of an online match, a scene object with the same view on every
// client. It runs the start of the match (every client creates its player, the master
// collects the players' states, hands the full list to everyone and names the first
// serving side) and carries the faults that decide points from the master to every client.
//
// The service lets any member call through a scene view, so every handler here checks the
// sender: the calls only the master may make are dropped from anyone else, and a player's
// state is taken only from the client that owns that player.
class RPCManager : public engine::Component {
public:
    static constexpr std::uint32_t SceneViewId = 1;
    static inline RPCManager* Instance = nullptr;

    std::vector<::PlayerStateData> instantiatePlayerStateDataList;
    PhotonView* photonView = nullptr;
    MasterSenderCheck senders;
    // Whether this client is the master client; the room's when left empty.
    std::function<bool()> isMasterClient;
    // The player object owned by an actor on this client; found among the scene's
    // networked players when left empty.
    std::function<IPlayerController*(std::int32_t actor)> playerOwnedBy;

    // Players a match of this type needs (2, 4, or 0 for a type with no online match).
    static int ExpectedPlayers(GameType gameType);

    void InitializeGame_Call();
    void SyncPlayerDetails_Call(const std::string& playerStateData);
    void SyncPlayerAccessories_Call(const std::string& playerStateData);
    void SyncTeamAsFirstServer_Call(TeamType firstServeTeam);
    // The referee's rulings: the side as the event gave it, then the rally's number and
    // its outcome, so that every client shows the same ruling.
    void BallMissedByTeam_Call(TeamType teamType, const RallyDecision& decision);
    void BallOutsideByTeam_Call(TeamType lastTimeWhoHitTheBall, const RallyDecision& decision);
    void KitchAreaVolley_Foul_Call(TeamType lastTimeWhoHitTheBall, const RallyDecision& decision);
    void CheckTwoBounceRule_Call();
    // The start of a rally with the standing it starts from.
    void TwoBounceRuleStart_Call(const MatchStanding& standing);
    void TwoBounceRuleEnd_Call();

    // Handlers, by the name of their remote call.
    void RPC_InstantiatePlayers(const engine::rooms::MessageInfo& info);
    void RPC_SyncPlayerDetails(const std::string& playerStateData, const engine::rooms::MessageInfo& info);
    void RPC_SyncPlayerAccessories(const std::string& playerStateData, const engine::rooms::MessageInfo& info);
    void RPC_SyncTeamAsFirstServer(TeamType firstServeTeam, const engine::rooms::MessageInfo& info);
    void RPC_BallMissedByTeam(const RallyDecision& decision, const engine::rooms::MessageInfo& info);
    void RPC_BallOutsideByTeam(const RallyDecision& decision, const engine::rooms::MessageInfo& info);
    void RPC_KitchAreaVolley_Foul(const RallyDecision& decision, const engine::rooms::MessageInfo& info);
    void RPC_CheckTwoBounceRule(const engine::rooms::MessageInfo& info);
    void TwoBounceRuleStart_RPC(const MatchStanding& standing, const engine::rooms::MessageInfo& info);

    // The wire form of the records (shared with the tests that play the master).
    static engine::rooms::Values RulingArgs(TeamType side, const RallyDecision& decision);
    static RallyDecision RulingFrom(RallyEndReason reason, const engine::rooms::Values& args);
    static engine::rooms::Values StandingArgs(const MatchStanding& standing);
    static std::optional<MatchStanding> StandingFrom(const engine::rooms::Values& args);
    void RPC_TwoBounceRuleEnd(const engine::rooms::MessageInfo& info);

    // Catching up a member who came back after a lost connection: the master sends where
    // the match stands; a client that stands elsewhere takes it and serves from there.
    void MatchState_Call();
    void RPC_MatchState(const std::string& matchState, const engine::rooms::MessageInfo& info);
    // The master's rally when it sent its match state (0: not told).
    std::int32_t catchUpRally_ = 0;

    // The start is over once the first serving side is known.
    bool MatchStarted() const { return matchStarted_; }
    bool StatesSent() const { return statesSent_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task WaitTillAllPlayersInitialized(std::vector<::PlayerStateData> states);
    engine::Task Wait();
    void ApplyStates(const std::vector<::PlayerStateData>& states);
    void StartFirstServe(TeamType team);
    bool IsMaster() const;
    IPlayerController* PlayerOwnedBy(std::int32_t actor) const;
    void Send(const char* call, engine::rooms::RpcTarget target, engine::rooms::Values args = {});
    void Answer(const char* call, engine::rooms::RpcTarget target, engine::rooms::RpcHandler handler);
    engine::Task TakeMatchStateWhenSettled();

    std::vector<std::int32_t> statesFrom_;
    bool playerCreated_ = false;
    bool statesApplied_ = false;
    bool statesSent_ = false;
    bool matchStarted_ = false;
    // The first serving side, when it arrived before this client had applied the states.
    std::optional<TeamType> pendingFirstServer_;
    // The referee's start of the first rally, when it came before this client's own start.
    std::optional<MatchStanding> pendingFirstStart_;
    void ApplyRuling(const char* call, const RallyDecision& decision, const engine::rooms::MessageInfo& info);
    bool statesInPlace_ = false;
    // The last match state received, until this client's own rally ending is resolved.
    std::optional<MatchState> pendingMatchState_;
    bool takingMatchState_ = false;
};
