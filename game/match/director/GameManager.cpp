/*
 * Builds the match set-up and carries each rally from its ending to the next start. An ending
 * becomes a RallyDecision, which ApplyRallyEnd shows; the referee then goes through WaitAfterEvent
 * to Resolve and BeginNextRally, while a follower keeps the ruling in awaitingStart_ until
 * ApplyRallyStart brings the referee's standing. FollowRallyEnd moves a waiting client onto the
 * referee's path when it takes over that role. rally_ and ruledRally_ decide which rulings count:
 * one per rally, and only for the rally in play. Resolve changes score and serve in the rules
 * engine, through PointStep or SwitchBall.
 */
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
    // Another director may have taken the place since; only the one still registered clears it.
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
    // Without a marked court centre the set-up is created at the world origin. glm's quaternion
    // takes w first, so 1, 0, 0, 0 is no rotation.
    glm::vec3 center(0.0f);
    if (engine && engine->courtCenterPoint) center = engine->courtCenterPoint->position();
    ::engine::GameObject* created = ::engine::Instantiate(*setup, center, glm::quat(1, 0, 0, 0));
    gameSettings = created ? created->GetComponent<IGameSettings>() : nullptr;
    if (!gameSettings) {
        ::engine::Log::Error("GameManager: the match set-up template has no set-up component");
        return;
    }
    // The rules engine gets its players and banners before the set-up's own InitializeGame runs,
    // so whatever that starts finds them in place.
    if (engine) {
        engine->players = gameSettings;
        engine->banners = uiManager;
    }
    gameSettings->InitializeGame();
}

// Runs before Resolve, so the engine still names the team that served this rally. A lost rally is
// put to the same test as in SwitchBall: with Team_A serving and no partner left, the banner gives
// the serve to Team_B.
void GameManager::ShowOutcome(bool servingTeamWon) {
    const TeamType serving = engine->ServingTeam_Ref();
    if (servingTeamWon) uiManager->ShowPointFor(serving);
    // Doubles, first server: the partner serves next.
    else if (engine->CheckIsServerPlayerAvailable()) uiManager->ShowSecondServeFor(serving);
    else uiManager->ShowSideOutFor(serving == TeamType::Team_A ? TeamType::Team_B : TeamType::Team_A);
}

void GameManager::BallMissedByTeam(TeamType lastTimeWhoHitTheBall) {
    if (!SceneComplete()) return;
    ApplyRallyEnd(JudgeRallyEnd(RallyEndReason::Missed, lastTimeWhoHitTheBall));
}

void GameManager::BallOutsideByTeam(TeamType lastTimeWhoHitTheBall) {
    if (!SceneComplete()) return;
    ApplyRallyEnd(JudgeRallyEnd(RallyEndReason::Out, lastTimeWhoHitTheBall));
}

void GameManager::KitchAreaVolley_Foul(TeamType latTimeWhoHitTheBall) {
    if (!SceneComplete()) return;
    ApplyRallyEnd(JudgeRallyEnd(RallyEndReason::Kitchen, latTimeWhoHitTheBall));
}

RallyDecision GameManager::JudgeRallyEnd(RallyEndReason reason, TeamType lastHitter) const {
    if (!engine) return RallyDecision{rally_, reason, lastHitter, RallyOutcome::Point};
    return engine->JudgeRallyEnd(rally_, reason, lastHitter);
}

bool GameManager::AwaitingStartOf(std::int32_t rally) const { return awaitingStart_ && awaitingStart_->rally == rally; }

// Asked afresh each time, so a change of referee is noticed at the next check. Without a set-up
// the director rules for itself.
bool GameManager::IsReferee() const { return !gameSettings || gameSettings->DecidesRallies(); }

float GameManager::PauseAfter(RallyEndReason reason) {
    return reason == RallyEndReason::Kitchen ? PauseAfterKitchenFoul : PauseAfterBallEnd;
}

void GameManager::ApplyRallyEnd(const RallyDecision& decision) {
    if (!SceneComplete()) return;
    if (decision.rally != rally_) {
        ::engine::Log::Warning("a ruling on rally " + std::to_string(decision.rally) + " while rally " +
                               std::to_string(rally_) + " is in play; ignored");
        return;
    }
    // The rally is the current one here, so this catches a second ending of it: a miss in rally 3
    // sets ruledRally_ to 3, and an out call that follows is stopped by 3 <= 3.
    if (decision.rally <= ruledRally_) {
        ::engine::Log::Warning("rally " + std::to_string(decision.rally) + " was ruled on already; a second ruling is ignored");
        return;
    }
    // Marked before anyone is told, so an ending reported from inside a listener already counts as
    // the second.
    ruledRally_ = decision.rally;
    onRallyEnd.Raise(decision);
    switch (decision.reason) {
        case RallyEndReason::Missed: uiManager->ShowBallMissed(); break;
        case RallyEndReason::Out: uiManager->ShowBallOutside(); break;
        case RallyEndReason::Kitchen: uiManager->ShowKitchenAreaFoul(); break;
    }
    ShowOutcome(decision.ServingTeamWon());
    if (IsReferee()) {
        StartTask(WaitAfterEvent(decision));
    } else {
        // Set before the task starts: FollowRallyEnd stops as soon as no ruling waits for its
        // rally.
        awaitingStart_ = decision;
        StartTask(FollowRallyEnd(decision.rally));
    }
}

::engine::Task GameManager::WaitAfterEvent(RallyDecision decision) {
    // Counted down however the pause ends, also when its task is stopped.
    struct Pending {
        int& count;
        explicit Pending(int& c) : count(c) { ++count; }
        ~Pending() { --count; }
    } pending{pendingRallyEnds_};
    co_await ::engine::WaitForSeconds{PauseAfter(decision.reason)};
    // The next rally starts once its reason and outcome have been read.
    if (uiManager && uiManager->BannersPending())
        co_await ::engine::WaitUntil{[this] { return !uiManager || !uiManager->BannersPending(); }};
    // An online match waits here for a member who lost its connection.
    if (rallyStartHold && rallyStartHold->HoldRallyStart())
        co_await ::engine::WaitUntil{[this] { return !rallyStartHold || !rallyStartHold->HoldRallyStart(); }};
    // The scene is checked again because the engine or the UI may have gone during the waits.
    // Resolve comes first so that the start BeginNextRally announces carries the new score and
    // server.
    if (!SceneComplete()) co_return;
    Resolve(decision);
    BeginNextRally();
}

::engine::Task GameManager::FollowRallyEnd(std::int32_t rally) {
    // A named awaiter: g++ 12 destroys a braced temporary in a co_await twice.
    ::engine::WaitUntil refereeStartsIt{[this, rally] { return !AwaitingStartOf(rally) || IsReferee(); }};
    co_await refereeStartsIt;
    // The wait also ends when ApplyRallyStart has used the ruling or CatchUpToRally has dropped
    // it; then nothing is left to do.
    if (!AwaitingStartOf(rally)) co_return;
    // The referee left before it started the next rally: this client rules in its place.
    const RallyDecision decision = *awaitingStart_;
    // The ruling is copied before the reset destroys it. The pause then runs in full from this
    // moment, however long the client has waited already.
    awaitingStart_.reset();
    StartTask(WaitAfterEvent(decision));
}

void GameManager::ApplyRallyStart(const MatchStanding& standing) {
    if (!SceneComplete()) return;
    // With rally_ at 4 and no ruling waiting, a record of rally 4 only restarts the two-bounce
    // rule; score, serve and ball stay as they are.
    if (standing.rally <= rally_ && !awaitingStart_) {
        // This client started that rally already (the referee's own start, or a repeat).
        TwoBounceRuleStart();
        return;
    }
    if (awaitingStart_) {
        const RallyDecision decision = *awaitingStart_;
        // Emptying it before Resolve also ends FollowRallyEnd. The ruling has to be applied ahead
        // of the comparison below, or this client would be one rally behind and differ from the
        // referee.
        awaitingStart_.reset();
        uiManager->ShowFoulText("", false);
        Resolve(decision);
    }
    const MatchStanding mine = engine->Standing(standing.rally);
    if (!mine.SameStateAs(standing)) {
        ::engine::Log::Warning("this client's score or serve differs from the referee's at rally " +
                               std::to_string(standing.rally) + "; the referee's is taken");
        engine->TakeStanding(standing);
        engine->SetGameState_Ref(GameState::NormalServe);
        engine->VerifyServeRule();
    }
    rally_ = standing.rally;
    IBall* ball = gameSettings ? gameSettings->GetBall_Ref() : nullptr;
    if (ball) ball->SetBallParent();
    AnnounceRallyStart();
    EventManager::onTwoBounceRuleStart.Raise();
    TwoBounceRuleStart();
}

void GameManager::Resolve(const RallyDecision& decision) {
    uiManager->ShowFoulText("", false);
    if (decision.ServingTeamWon()) {
        PointStep(decision.reason != RallyEndReason::Kitchen);
        return;
    }
    if (decision.reason == RallyEndReason::Out) LogLine("Switching Ball");
    SwitchBall();
}

void GameManager::BeginNextRally() {
    // Raised first, so the announced standing has the new number and a late ruling on the old
    // rally is refused. A missing ball is logged but does not stop the rally from starting.
    ++rally_;
    IBall* ball = gameSettings ? gameSettings->GetBall_Ref() : nullptr;
    if (ball) ball->SetBallParent();
    else ::engine::Log::Error("GameManager: there is no ball to hand to the server");
    AnnounceRallyStart();
    EventManager::onTwoBounceRuleStart.Raise();
}

void GameManager::StartFirstRally() {
    rally_ = 1;
    AnnounceRallyStart();
}

// Moves forward only. A ruling still waiting is dropped without being applied; the referee's next
// standing settles the score instead.
void GameManager::CatchUpToRally(std::int32_t rally) {
    if (rally <= rally_) return;
    rally_ = rally;
    awaitingStart_.reset();
}

MatchStanding GameManager::CurrentStanding() const {
    return engine ? engine->Standing(rally_) : MatchStanding{rally_};
}

bool GameManager::MatchOver() const { return uiManager && uiManager->GetCurrentScreen() == ScreensEnum::GameOver; }

// BeginNextRally also runs after the point that won the match; no start is announced once the
// game-over screen is up.
void GameManager::AnnounceRallyStart() const {
    if (!MatchOver()) onRallyStart.Raise(CurrentStanding());
}

void GameManager::PointStep(bool resetCamera) {
    engine->AddScoreAccoringToTeam();
    // Tested right after the score changes: a won match ends here, before the serve moves on.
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
    // Read before the branches change the serve. Both have set NormalServe by the time
    // VerifyServeRule runs.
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

// Calling this twice for one serve leaves the same state, the count at 0 and the players held;
// only the serve message is asked for again.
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
