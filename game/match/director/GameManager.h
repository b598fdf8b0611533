#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/Templates.h"
#include "game/base/vocabulary/HubEvent.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/gameplay/rules/MatchStanding.h"
#include "game/gameplay/rules/RallyDecision.h"

namespace engine {
class Transform;
}
class CameraManager;
class DebugLogMessages;
class GameEngine;
class IGameSettings;
class IPlayerController;
class IRallyStartHold;
class UIManager;

// The director of a match in the play scene: creates the match set-up for the way the
// match is played, has the rules engine rule on every rally ending, shows the ruling and,
// after a pause long enough for the rally's reason and outcome banners, applies it and
// starts the next rally: the two-bounce rule restarts and the server is announced.
//
// One referee decides. Offline that is this director; online it is the master client's
// (the set-up says which): the others show the master's rulings as they arrive and start
// each rally when the master's record of its start does, with the standing it carries.
class GameManager : public engine::Component {
public:
    static constexpr float MatchTimeScale = 0.75f;
    static constexpr float PauseAfterBallEnd = 5.5f;
    static constexpr float PauseAfterKitchenFoul = 4.0f;

    static inline GameManager* instance = nullptr;
    // Told every ruling as it is shown and every rally as it starts (the match log listens).
    static inline HubEvent<const RallyDecision&> onRallyEnd{"onRallyEnd"};
    static inline HubEvent<const MatchStanding&> onRallyStart{"onRallyStart"};

    GameEngine* engine = nullptr;
    UIManager* uiManager = nullptr;
    CameraManager* cameraManager = nullptr;
    engine::Template singlePlayerGameTemplate;
    engine::Template multiplayerGameTemplate;
    DebugLogMessages* debugLogMessages = nullptr;
    IGameSettings* gameSettings = nullptr;
    // Set by a match set-up whose next rally may have to wait (none: it never waits).
    IRallyStartHold* rallyStartHold = nullptr;

    void InitializeGame();

    // Rally endings, ruled on by this director.
    void BallMissedByTeam(TeamType lastTimeWhoHitTheBall);
    void BallOutsideByTeam(TeamType lastTimeWhoHitTheBall);
    void KitchAreaVolley_Foul(TeamType latTimeWhoHitTheBall);

    // The ruling on the current rally ending for `reason`.
    RallyDecision JudgeRallyEnd(RallyEndReason reason, TeamType lastHitter) const;
    // Shows a ruling and, where this director is the referee, applies it after the pause
    // and starts the next rally; elsewhere it waits for the referee's start of that rally.
    // A ruling on a rally that is not the current one, or on one already ruled on, is
    // ignored.
    void ApplyRallyEnd(const RallyDecision& decision);
    // The referee's record of a rally's start, on a client that follows the referee: the
    // ruling waiting for it is applied, the standing taken where this client's differs,
    // and the rally starts.
    void ApplyRallyStart(const MatchStanding& standing);
    // The current rally's number (1 for the first serve of the match) and standing.
    std::int32_t CurrentRally() const { return rally_; }
    MatchStanding CurrentStanding() const;
    // Sets the first rally going once the first server is known.
    void StartFirstRally();
    // A client back from a lost connection: the referee is at `rally` (a later one than this
    // client saw); the rulings and starts to come are numbered from there.
    void CatchUpToRally(std::int32_t rally);

    void CheckTwoBounceRule();
    void TwoBounceRuleStart();
    void TwoBounceRuleEnd();

    // Passes the serve after the serving team lost a rally.
    void SwitchBall();
    void GameOver();

    // Whether a rally ending is still being resolved (the pause before the score or the
    // serve changes is running).
    bool RallyEndPending() const { return pendingRallyEnds_ > 0 || awaitingStart_.has_value(); }
    // Whether this client's own pause after a rally ending is running (not counting a wait
    // for the referee's start of the next rally, which a client cut off never gets).
    bool RallyPauseRunning() const { return pendingRallyEnds_ > 0; }

    engine::Transform* GetCourtCenterPosition();
    GameEngine* GetGameEngine() const { return engine; }
    std::vector<IPlayerController*> GetPlayerList() const;

    // Records as JSON text: every field in declaration order, enumerations as integers.
    template <class T>
    static std::string ConvertToJson(const T& classObject) {
        return ::engine::json::Write(classObject);
    }
    // Nothing when the text is not JSON of the requested record.
    template <class T>
    static std::optional<T> ConvertToClass(const std::string& json) {
        return ::engine::json::Read<T>(json);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task WaitAfterEvent(RallyDecision decision);
    // A ruling this client waits to see started by the referee; should the referee leave
    // first and this client become it, it goes on as the referee.
    engine::Task FollowRallyEnd(std::int32_t rally);
    bool IsReferee() const;
    bool AwaitingStartOf(std::int32_t rally) const;
    static float PauseAfter(RallyEndReason reason);
    // Applies a ruling to the score and the serve.
    void Resolve(const RallyDecision& decision);
    // After a ruling: the ball goes to the next server and the next rally begins.
    void BeginNextRally();
    bool MatchOver() const;
    void AnnounceRallyStart() const;
    void PointStep(bool resetCamera);
    // The rally's outcome banner, shown after its reason.
    void ShowOutcome(bool servingTeamWon);
    void SetRestrictMovementOfAll(bool restricted);
    bool SceneComplete() const;
    void LogLine(const std::string& line) const;

    int pendingRallyEnds_ = 0;
    std::int32_t rally_ = 0;
    // The last rally ruled on; a second ending of the same rally changes nothing.
    std::int32_t ruledRally_ = -1;
    std::optional<RallyDecision> awaitingStart_;
};
