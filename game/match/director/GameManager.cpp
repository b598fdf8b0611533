#include "game/match/director/GameManager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/camera/CameraManager.h"
#include "game/match/director/IRallyStartHold.h"
#include "game/match/director/UIManager.h"

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::OnEnable() { EventManager::GetCourtCenterTransform.Add(this, &GameManager::GetCourtCenterPosition); }

void GameManager::OnDisable() {
    EventManager::GetCourtCenterTransform.Remove(this, &GameManager::GetCourtCenterPosition);
}

void GameManager::Start() { InitializeGame(); }

void GameManager::InitializeGame() {
    ::engine::Time::SetTimeScale(MatchTimeScale);
    const NetworkType networkType = PlayerProfile::Instance()->GetNetworkType();
    const ::engine::Template* setup = nullptr;
    if (networkType == NetworkType::Offline) setup = &singlePlayerGameTemplate;
    else if (networkType == NetworkType::Online) setup = &multiplayerGameTemplate;
    if (!setup || !setup->build) {
        ::engine::Log::Error("GameManager: no match set-up for this network type");
        return;
    }
    glm::vec3 center(0.0f);
    if (engine && engine->courtCenterPoint) center = engine->courtCenterPoint->position();
    ::engine::GameObject* created = ::engine::Instantiate(*setup, center, glm::quat(1, 0, 0, 0));
    gameSettings = created ? created->GetComponent<IGameSettings>() : nullptr;
    if (!gameSettings) {
        ::engine::Log::Error("GameManager: the match set-up template has no set-up component");
        return;
    }
    if (engine) {
        engine->players = gameSettings;
        engine->banners = uiManager;
    }
    gameSettings->InitializeGame();
}

void GameManager::ShowOutcome(bool servingTeamWon) {
    const TeamType serving = engine->ServingTeam_Ref();
    if (servingTeamWon) uiManager->ShowPointFor(serving);
    // Doubles, first server: the partner serves next.
    else if (engine->CheckIsServerPlayerAvailable()) uiManager->ShowSecondServeFor(serving);
    else uiManager->ShowSideOutFor(serving == TeamType::Team_A ? TeamType::Team_B : TeamType::Team_A);
}

void GameManager::BallMissedByTeam(TeamType lastTimeWhoHitTheBall) {
    if (!SceneComplete()) return;
    uiManager->ShowBallMissed();
    ShowOutcome(engine->IsThisServingTeam(lastTimeWhoHitTheBall));
    StartPause(PauseAfterBallEnd, [this, lastTimeWhoHitTheBall] {
        if (engine->IsThisServingTeam(lastTimeWhoHitTheBall)) PointStep(true);
        else SwitchBall();
    });
}

void GameManager::BallOutsideByTeam(TeamType lastTimeWhoHitTheBall) {
    if (!SceneComplete()) return;
    uiManager->ShowBallOutside();
    ShowOutcome(!engine->IsThisServingTeam(lastTimeWhoHitTheBall));
    StartPause(PauseAfterBallEnd, [this, lastTimeWhoHitTheBall] {
        if (engine->IsThisServingTeam(lastTimeWhoHitTheBall)) {
            LogLine("Switching Ball");
            SwitchBall();
        } else {
            PointStep(true);
        }
    });
}

void GameManager::KitchAreaVolley_Foul(TeamType latTimeWhoHitTheBall) {
    if (!SceneComplete()) return;
    uiManager->ShowKitchenAreaFoul();
    ShowOutcome(!engine->IsThisServingTeam(latTimeWhoHitTheBall));
    StartPause(PauseAfterKitchenFoul, [this, latTimeWhoHitTheBall] {
        if (engine->IsThisServingTeam(latTimeWhoHitTheBall)) SwitchBall();
        else PointStep(false);
    });
}

void GameManager::StartPause(float seconds, std::function<void()> resolution) {
    StartTask(WaitAfterEvent(seconds, std::move(resolution)));
}

::engine::Task GameManager::WaitAfterEvent(float seconds, std::function<void()> resolution) {
    // Counted down however the pause ends, also when its task is stopped.
    struct Pending {
        int& count;
        explicit Pending(int& c) : count(c) { ++count; }
        ~Pending() { --count; }
    } pending{pendingRallyEnds_};
    co_await ::engine::WaitForSeconds{seconds};
    // The next rally starts once its reason and outcome have been read.
    if (uiManager && uiManager->BannersPending())
        co_await ::engine::WaitUntil{[this] { return !uiManager || !uiManager->BannersPending(); }};
    // An online match waits here for a member who lost its connection.
    if (rallyStartHold && rallyStartHold->HoldRallyStart())
        co_await ::engine::WaitUntil{[this] { return !rallyStartHold || !rallyStartHold->HoldRallyStart(); }};
    if (!SceneComplete()) co_return;
    uiManager->ShowFoulText("", false);
    resolution();
    IBall* ball = gameSettings ? gameSettings->GetBall_Ref() : nullptr;
    if (ball) ball->SetBallParent();
    else ::engine::Log::Error("GameManager: there is no ball to hand to the server");
    EventManager::onTwoBounceRuleStart.Raise();
}

void GameManager::PointStep(bool resetCamera) {
    engine->AddScoreAccoringToTeam();
    if (engine->IsWinnerCalculated()) {
        GameOver();
        return;
    }
    engine->SetServingAndRecievingChangeAfterPlayerScore();
    engine->SetGameState_Ref(GameState::NormalServe);
    if (resetCamera && cameraManager) cameraManager->ResetCamera();
    engine->VerifyServeRule();
}

void GameManager::SwitchBall() {
    if (!SceneComplete()) return;
    const bool partnerServes = engine->CheckIsServerPlayerAvailable();
    LogLine(std::string("CheckIsServerPlayerAvailable: ") + (partnerServes ? "True" : "False"));
    if (partnerServes) {
        engine->SetGameState_Ref(GameState::NormalServe);
        engine->BallSwitch();
    } else {
        engine->CallSideOut();
        engine->SetGameState_Ref(GameState::NormalServe);
    }
    engine->VerifyServeRule();
}

void GameManager::CheckTwoBounceRule() {
    if (engine) engine->CheckTwoBounceRule();
}

void GameManager::TwoBounceRuleStart() {
    if (!SceneComplete()) return;
    engine->inTwoBounceRule = true;
    engine->twoBounceRuleCount = 0;
    SetRestrictMovementOfAll(true);
    // Every serve is announced; a finished match has none to come.
    if (uiManager->GetCurrentScreen() != ScreensEnum::GameOver) uiManager->ShowServeMessage();
}

void GameManager::TwoBounceRuleEnd() {
    if (!SceneComplete()) return;
    engine->inTwoBounceRule = false;
    engine->twoBounceRuleCount = 0;
    SetRestrictMovementOfAll(false);
}

void GameManager::SetRestrictMovementOfAll(bool restricted) {
    for (IPlayerController* player : GetPlayerList()) {
        if (player) player->SetIsRestrictMovement(restricted);
    }
}

::engine::Transform* GameManager::GetCourtCenterPosition() { return engine ? engine->courtCenterPoint : nullptr; }

std::vector<IPlayerController*> GameManager::GetPlayerList() const {
    return gameSettings ? gameSettings->GetPlayerControllerList() : std::vector<IPlayerController*>{};
}

bool GameManager::SceneComplete() const {
    if (engine && uiManager) return true;
    ::engine::Log::Error("GameManager: the rules engine or the in-match UI is missing");
    return false;
}

void GameManager::LogLine(const std::string& line) const {
    if (debugLogMessages) debugLogMessages->ShowErrorMessage(line);
}
