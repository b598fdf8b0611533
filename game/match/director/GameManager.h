#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/Templates.h"
#include "game/base/vocabulary/TeamType.h"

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
// match is played, turns rally endings into the rules engine's decisions after a pause
// (long enough for the rally's reason and outcome banners), and restarts the two-bounce
// rule and announces the server before every serve.
class GameManager : public engine::Component {
public:
    static constexpr float MatchTimeScale = 0.75f;
    static constexpr float PauseAfterBallEnd = 5.5f;
    static constexpr float PauseAfterKitchenFoul = 4.0f;

    static inline GameManager* instance = nullptr;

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

    // Rally endings.
    void BallMissedByTeam(TeamType lastTimeWhoHitTheBall);
    void BallOutsideByTeam(TeamType lastTimeWhoHitTheBall);
    void KitchAreaVolley_Foul(TeamType latTimeWhoHitTheBall);

    void CheckTwoBounceRule();
    void TwoBounceRuleStart();
    void TwoBounceRuleEnd();

    // Passes the serve after the serving team lost a rally.
    void SwitchBall();
    void GameOver();

    // Whether a rally ending is still being resolved (the pause before the score or the
    // serve changes is running).
    bool RallyEndPending() const { return pendingRallyEnds_ > 0; }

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
    engine::Task WaitAfterEvent(float seconds, std::function<void()> resolution);
    void StartPause(float seconds, std::function<void()> resolution);
    void PointStep(bool resetCamera);
    // The rally's outcome banner, shown after its reason.
    void ShowOutcome(bool servingTeamWon);
    void SetRestrictMovementOfAll(bool restricted);
    bool SceneComplete() const;
    void LogLine(const std::string& line) const;

    int pendingRallyEnds_ = 0;
};
