#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "game/base/vocabulary/GameState.h"
#include "game/base/vocabulary/GameType.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/gameplay/rules/MatchStanding.h"
#include "game/gameplay/rules/RallyDecision.h"
#include "game/gameplay/rules/Rules.h"
#include "game/gameplay/rules/ServeMarkerState.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class IMatchRoster;
class IPlayerController;
class IRulesBanners;
class IServeMarkers;

// The score and the serve of one match under side-out scoring: only the serving team
// scores; a lost rally passes the serve to the partner (doubles, first server) or to the
// other team. Places the players and markers before each serve and counts the bounces of
// the two-bounce rule. Players, banners and markers go through the interfaces it is given.
class GameEngine : public Rules {
public:
    using PositionTable = std::map<TeamType, std::map<std::string, glm::vec3>>;

    int32_t Team_A_Score = 0;
    int32_t Team_B_Score = 0;
    IPlayerController* servingPlayer = nullptr;
    int32_t CurrentServerNumber = 0;
    bool isGameStartingServe = false;
    bool isBallSwitched = false;
    bool inTwoBounceRule = false;
    int32_t twoBounceRuleCount = 0;
    engine::Transform* courtCenterPoint = nullptr;

    // Court spots, two each: entry 0 the right-hand spot, entry 1 the left-hand spot.
    std::vector<engine::Transform*> Team_A_Server_Position;
    std::vector<engine::Transform*> Team_B_Server_Position;
    // Receiving spots for a serve from the server's right (left) spot: entry i receives
    // when the server stands on spot i.
    std::vector<engine::Transform*> Team_A_Serve_Right_Recieve_Position;
    std::vector<engine::Transform*> Team_A_Serve_Left_Recieve_Position;
    std::vector<engine::Transform*> Team_B_Serve_Right_Recieve_Position;
    std::vector<engine::Transform*> Team_B_Serve_Left_Recieve_Position;
    // What the engine is given by the match: its players, where its banners show and
    // who shows the serve markers (each may be null in a partial scene).
    IMatchRoster* players = nullptr;
    IRulesBanners* banners = nullptr;
    IServeMarkers* serveMarkers = nullptr;

    TeamType ServingTeam_Ref() const { return servingTeam_Ref; }
    void SetServingTeam_Ref(TeamType team) { servingTeam_Ref = team; }
    IPlayerController* ServingPlayer_Ref() const { return servingPlayer; }
    void SetServingPlayer_Ref(IPlayerController* player) { servingPlayer = player; }
    GameType GameType_Ref() const { return gameType_Ref; }
    void SetGameType_Ref(GameType type) { gameType_Ref = type; }
    GameState GameState_Ref() const { return gameState_Ref; }
    void SetGameState_Ref(GameState state) { gameState_Ref = state; }
    int32_t MaxMatchScore() const { return maxMatchScore; }
    void SetMaxMatchScore(int32_t score) { maxMatchScore = score; }
    bool MatchPointEnabled() const { return matchPointEnabled; }
    void SetMatchPointEnabled(bool enabled) { matchPointEnabled = enabled; }

    void ElectFirstServerInTeam();
    void VerifyServeRule();
    void BallSwitch();
    void CallSideOut();
    bool CheckIsServerPlayerAvailable() const;
    void AddScoreAccoringToTeam();
    bool IsWinnerCalculated();
    void SetServingAndRecievingChangeAfterPlayerScore();
    void CheckTwoBounceRule();

    // The ruling on a rally that ended for `reason` with `lastHitter` the side that played
    // the ball last: a ball left unreturned wins the rally for the side that hit it; a ball
    // out or volleyed from the kitchen loses it.
    RallyDecision JudgeRallyEnd(std::int32_t rally, RallyEndReason reason, TeamType lastHitter) const;
    // The score, the serve and the match-point state as they are now.
    MatchStanding Standing(std::int32_t rally) const;
    // Puts the score, the serve and the match-point state to `standing` (the players keep
    // their places until the serve rule places them).
    void TakeStanding(const MatchStanding& standing);

    int32_t GetTeamScore(TeamType team) const;
    bool IsThisServingTeam(TeamType team) const;
    int32_t GetServerNumberFromServingTeam() const;
    glm::vec3 GetPlayerRightInstantiatePosition(TeamType team) const;
    glm::vec3 GetPlayerLeftInstantiatePosition(TeamType team) const;

    void ChangeServingPlayerStatus(TeamType teamType, bool isSettingFirstServerToServeBall);
    virtual void ChangeServeReceivingPlayerStatus(TeamType teamType, bool isSettingFirstServerToReceiveBall);

    // Handler of ballHitByTeam: the serve hides the non-serving markers, the return the
    // outside markers.
    void DisableServingOutside(TeamType hitter);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    std::vector<IPlayerController*> TeamPlayers(TeamType team) const;
    IPlayerController* FirstServerOf(TeamType team) const;
    int ServeSideIndex() const;
    bool CourtComplete() const;
    PositionTable GetCourtSidesPosition() const;
    void SetServingPositionOfTeam();
    void EnableServingOutSide();
    void RaiseScoreUpdated() const;
    void PublishServeMarkers();

    TeamType servingTeam_Ref = TeamType::Team_A;
    GameType gameType_Ref = GameType::Singles;
    GameState gameState_Ref = GameState::FirstServe;
    bool matchPointEnabled = false;
    int32_t maxMatchScore = 11;
    ServeMarkerState serveMarkerState;
};
