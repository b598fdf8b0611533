#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/Templates.h"
#include "engine/net/rooms/Player.h"
#include "engine/net/rooms/Protocol.h"
#include "game/base/vocabulary/GameType.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/gameplay/rules/RallyDecision.h"
#include "game/match/director/IRallyStartHold.h"
#include "game/match/online/ReconnectWatch.h"
#include "game/services/online/ReconnectGrace.h"

namespace engine {
class Transform;
}
class DebugLogMessages;

// The set-up of an online match: creates this client's player as a networked object on its
// seat's spot, the local on-screen controls, and (on the master client) the ball; keeps
// every player of the match; forwards the ball and rule events from the master client to
// every client's director; ends the match when a player leaves. A member whose connection
// drops is waited for (the next rally holds) for a grace, while it reconnects and rejoins.
struct MatchResult;

class MultiplayerGame : public engine::Component, public IGameSettings, public IRallyStartHold {
public:
    enum class Spot { Right, Left };

    static inline MultiplayerGame* Instance = nullptr;

    engine::Transform* teamA_rightPosition = nullptr;
    engine::Transform* teamA_leftPosition = nullptr;
    engine::Transform* teamB_rightPosition = nullptr;
    engine::Transform* teamB_leftPosition = nullptr;
    engine::Transform* teamA_aimPrecision = nullptr;
    engine::Transform* teamB_aimPrecision = nullptr;
    std::string ballTemplateName;
    engine::Template controlsTemplate;
    DebugLogMessages* debugLogMessages = nullptr;

    std::vector<IPlayerController*> instantiatedPlayersList;
    IBall* Ball_Ref = nullptr;
    PlayerDoubleJoystickInput* instantiatedJoystick = nullptr;
    int playerCount = 0;

    // Where a seat's player starts and which server number it has.
    static Spot SpawnSpot(GameType gameType, TeamType team, int seatNumber);
    static int ServerNumberOfSeat(GameType gameType, int seatNumber);
    // The side that wins when a player leaves: the side that still has all its players.
    // Nothing while both sides are complete.
    static std::optional<TeamType> WinnerAfterLeave(GameType gameType, TeamType localTeam,
                                                    const std::vector<IPlayerController*>& players);

    IBall* GetBall_Ref() const override { return Ball_Ref; }
    void SetBall_Ref(IBall* ball) override { Ball_Ref = ball; }
    PlayerDoubleJoystickInput* GetJoystickMovementController() const override { return instantiatedJoystick; }
    void SetJoystickMovementController(PlayerDoubleJoystickInput* controls) override { instantiatedJoystick = controls; }
    int PlayerCount() const { return playerCount; }

    void InitializeGame() override;
    void InstantiateAimPrecision(IPlayerController* player, std::function<void()> callback) override;
    void InstantiatePlayer(bool isBotPlayer, const std::string& characterShortCode,
                           std::function<void(IPlayerController*)> callback) override;
    glm::vec3 CalculatePlayerInstantiatePosition(GameType gameType, TeamType teamType, int serverNo) override;
    void InstantiateControls(IPlayerController* player) override;
    void InstantiateBall() override;
    IPlayerController* GetPlayer(const std::string& shortCode) override;
    std::vector<IPlayerController*> GetPlayerControllerList() override { return instantiatedPlayersList; }
    void LeaveGame() override;
    // The room's "Type" property: a tournament room's matches count for the tournament.
    RoomType PlayedInRoomType() const override;
    bool DecidesRallies() const override;

    void RemovePlayer(IPlayerController* player);
    // Ends the match with the given side as the winner (the director names the serving side).
    void EndMatchWon(TeamType winner);

    // While this client or another member is away after a lost connection, within the grace.
    bool HoldRallyStart() const override;
    // "Connection lost: reconnecting..." while this client is away, "Opponent reconnecting..."
    // while another member is; empty otherwise.
    std::string ConnectionStatus() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Losing the connection and coming back (MultiplayerGameReconnect.cpp).
    static double Now();
    void SubscribeReconnect(bool subscribe);
    void OnDisconnected(engine::rooms::DisconnectReason reason);
    void OnConnectedToMaster();
    void OnRejoinRefused(engine::rooms::ReturnCode code, const std::string& message);
    void OnPlayerEntered(const engine::rooms::Player& player);
    void FollowReconnect(double now);
    void GiveUpReconnecting(const std::string& why);
    void MembersPastGrace(double now);
    void CatchUpWhenSettled();
    engine::Task EndAfterRallyEnd(TeamType winner);
    void ShowConnectionStatus();

    void AddPlayer(IPlayerController* player);
    void SetBallReference(IBall* ball);
    std::optional<RallyDecision> Ruling(RallyEndReason reason, TeamType team) const;
    void BallMissedByTeam(TeamType team);
    void BallOutsideByTeam(TeamType team);
    void KitchAreaVolley_Foul(TeamType team);
    void CheckTwoBounceRule();
    void TwoBounceRuleStart();
    void TwoBounceRuleEnd();
    void OnJoinedRoom();
    void OnLeftRoom();
    void OnPlayerLeft(const engine::rooms::Player& player);
    // Game over: the room is done with, so nobody is matched into it any more.
    void OnResultBooked(const MatchResult& result);
    engine::Task PlayerLeftDuringMatch();
    // The match's players whose owners are still active members of the room.
    std::vector<IPlayerController*> PlayersStillInTheRoom() const;
    // The side of a player who left, from the room's published seat map.
    std::optional<TeamType> TeamOfLeaver(const engine::rooms::Player& player) const;
    bool IsMaster() const;
    void LogLine(const std::string& line) const;

    bool leaveTaskRunning_ = false;
    bool matchFinished_ = false;
    // Why the connection went, while this client tries to get back into the match.
    std::optional<std::string> lostReason_;
    ReconnectWatch watch_{ReconnectGrace::Seconds()};
    double nextReconnectAt_ = 0.0;
    // A member came back: the master sends it where the match stands once no rally is on.
    bool catchUpDue_ = false;
    std::string shownStatus_;
};
