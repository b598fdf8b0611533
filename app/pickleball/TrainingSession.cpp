#include "TrainingSession.h"

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/match/director/MatchResult.h"
#include "game/scenes/play/PlayScene.h"
#include "game/screenkit/AlertPopUp.h"
#include "game/screenkit/StoreNoticeAlert.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/shop/ShopManager.h"
#include "game/services/tournament/TournamentManager.h"

namespace {
constexpr int HomeSceneIndex = 0;
constexpr int AutopilotPointer = 7;
// How long the autopilot looks at the result before it presses the home button (game
// seconds); the setting autoplay.result_view_seconds changes it.
constexpr double DefaultResultViewSeconds = 2.0;
// The longest the autopilot may be told to wait for anything.
constexpr double MaxWaitSeconds = 3600.0;
// A menu button is pressed once it has stood still this many frames (entrance animations
// are over) and the autopilot has looked at it this long (seconds).
constexpr int SettledFrames = 3;
constexpr double MenuLookSeconds = 0.5;
// A button that is not there to press after this long (seconds) is not coming.
constexpr double MenuStepLimitSeconds = 15.0;
// How long a tournament player waits for its next pairing: the other matches of the stage,
// which at the shipped match-point score may each run past a quarter of an hour.
constexpr double TournamentWaitSeconds = 1800.0;

double Now() { return engine::Engine::Current().time().unscaledTime; }
}  // namespace

void TrainingSession::SignInAsGuest() {
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetLoginType(LoginType::GuestLogin);
    engine::GameObject* shopObject = engine::GameObject::Create("ShopManager");
    shopObject->AddComponent<ShopManager>()->LoadData();
    profile->LoadData();
    engine::Engine::Current().Destroy(shopObject);
}

void TrainingSession::StartTraining() {
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetGameType(GameType::Singles);
    profile->SetNetworkType(NetworkType::Offline);
    profile->SetRoomType(RoomType::Normal);
    engine::Engine::Current().scenes().LoadScene(PlayScene::Index);
}

void TrainingSession::StartFirstMatch() {
    if (mode == "training") {
        StartTraining();
        return;
    }
    // After a sign-in the home scene is already up; at start-up it has yet to load.
    if (HomeSceneManager::Instance) StartTask(StartQuickMatch());
    else quickMatchPending_ = true;
}

const char* TrainingSession::ModeButton() const {
    if (mode == "singles") return "SinglesRoomButton";
    if (mode == "doubles") return "DoublesRoomButton";
    return "TrainingRoomButton";
}

// The way a player leaves a match: the header's back button, then yes on the confirmation.
engine::Task TrainingSession::LeaveMatch(double afterSeconds) {
    co_await engine::WaitForSecondsRealtime{static_cast<float>(afterSeconds)};
    co_await PressWhenReady("BackButton");
    if (failed_) co_return;
    co_await PressWhenReady("YesButton");
    if (!failed_) leftMatch_ = true;
}

// The home scene's components need a frame to start before the quick match is asked for.
engine::Task TrainingSession::StartQuickMatch() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    HomeSceneManager* home = HomeSceneManager::Instance;
    if (!home) {
        engine::Log::Error("no home scene to start the quick match from");
        failed_ = true;
        co_return;
    }
    if (mode == "tournament") {
        home->StartTournamentGame();
        if (autoplay) tournamentTask_ = StartTask(PlayTournamentMatches());
    } else if (mode == "doubles") {
        home->StartDoublesGame();
    } else {
        home->StartSinglesGame();
    }
}

// The play button shows once the stage's pairing is complete, which may take as long as
// the other matches of the stage; it shows again after a walkover ended a wait in the
// match's room. A final won by walkover ends the tournament here.
engine::Task TrainingSession::PlayTournamentMatches() {
    double giveUpAt = Now() + TournamentWaitSeconds;
    while (Now() < giveUpAt) {
        if (TournamentWonWithoutPlaying()) {
            engine::Log::Info("the tournament is over: the final was won by walkover");
            finished_ = true;
            co_return;
        }
        if (UiProbe::PressPoint("PlayMatchButton")) {
            co_await PressWhenReady("PlayMatchButton", MenuStepLimitSeconds);
            if (failed_) co_return;
            giveUpAt = Now() + TournamentWaitSeconds;
        }
        co_await engine::NextFrame{};
    }
    engine::Log::Error("autopilot: no tournament match to play after " + std::to_string(TournamentWaitSeconds) + " s");
    failed_ = true;
}

bool TrainingSession::TournamentWonWithoutPlaying() {
    TournamentManager* tournaments = TournamentManager::Instance;
    if (!tournaments || PlayerProfile::Instance()->GetTournamentMatchType() != "FF") return false;
    const auto* mine = TournamentManager::EntryOf(tournaments->CurrentTournamentData_Ref.ff_players,
                                                  PlayerProfile::Instance()->GetPlayerID());
    return mine && mine->status.value_or("") == "won";
}

void TrainingSession::Awake() { engine::Engine::Current().DontDestroyOnLoad(&gameObject()); }

void TrainingSession::OnEnable() {
    MatchResults::onResultBooked.Add(this, &TrainingSession::OnResult);
    loadedHandler_ = engine::Engine::Current().scenes().AddLoadedHandler(
        [this](const engine::SceneInfo& scene) { OnSceneLoaded(scene.buildIndex); });
}

void TrainingSession::OnDisable() {
    MatchResults::onResultBooked.Remove(this, &TrainingSession::OnResult);
    engine::Engine::Current().scenes().RemoveLoadedHandler(loadedHandler_);
}

void TrainingSession::OnDestroy() {}

void TrainingSession::OnResult(const MatchResult& result) {
    ++matchesPlayed;
    if (mode == "tournament" && (!result.localWon || stageAtStart_ == "FF")) tournamentOver_ = true;
    engine::Log::Info("match " + std::to_string(matchesPlayed) + " finished");
    if (autoplay) StartTask(PressHomeButton());
}

void TrainingSession::OnSceneLoaded(int buildIndex) {
    if (buildIndex == PlayScene::Index) {
        stageAtStart_ = PlayerProfile::Instance()->GetTournamentMatchType();
        StopTask(tournamentTask_);
    }
    if (buildIndex == PlayScene::Index && autoplay) {
        // For tests of a player who gives up a match: the autopilot leaves it after this long.
        const double leaveAfter = engine::Configuration::GetNumber("autoplay.leave_after_seconds", 0.0, 0.0, MaxWaitSeconds);
        if (leaveAfter > 0.0) StartTask(LeaveMatch(leaveAfter));
    }
    if (buildIndex != HomeSceneIndex) return;
    if (leftMatch_ || tournamentOver_) {
        finished_ = true;
        return;
    }
    if (quickMatchPending_) {
        quickMatchPending_ = false;
        StartTask(StartQuickMatch());
        return;
    }
    if (mode == "tournament") {
        // Back on the match-up screen: the next match is played when its pairing is complete.
        if (autoplay && matchesPlayed > 0) tournamentTask_ = StartTask(PlayTournamentMatches());
        return;
    }
    if (matchesWanted > 0 && matchesPlayed >= matchesWanted) {
        finished_ = true;
        return;
    }
    if (autoplay && matchesPlayed > 0) StartTask(TrainAgain());
}

// The way a player starts the next training match from the home screen.
engine::Task TrainingSession::TrainAgain() {
    co_await PressWhenReady("NewGameButton");
    if (failed_) co_return;
    co_await PressWhenReady(ModeButton(), MenuStepLimitSeconds);
}

engine::Task TrainingSession::PressWhenReady(std::string_view buttonName, double limitSeconds) {
    const double giveUpAt = Now() + limitSeconds;
    std::optional<glm::vec2> last;
    int stillFrames = 0;
    double seenAt = 0.0;
    while (Now() < giveUpAt) {
        co_await CloseAdverts();
        std::optional<glm::vec2> point = UiProbe::PressPoint(buttonName);
        if (!point) {
            stillFrames = 0;
        } else if (last && *last == *point) {
            if (++stillFrames == SettledFrames) seenAt = Now();
        } else {
            stillFrames = 0;
        }
        last = point;
        if (stillFrames >= SettledFrames && Now() - seenAt >= MenuLookSeconds) {
            engine::Log::Info("autopilot presses " + std::string(buttonName));
            engine::Input::InjectPointerDown(AutopilotPointer, *point);
            co_await engine::NextFrame{};
            engine::Input::InjectPointerUp(AutopilotPointer, *point);
            co_await engine::NextFrame{};
            co_return;
        }
        co_await engine::NextFrame{};
    }
    engine::Log::Error("autopilot: no " + std::string(buttonName) + " to press");
    failed_ = true;
}

// An advert may cover the screen: wait for its close button and close it, as a player would.
engine::Task TrainingSession::CloseAdverts() {
    while (UiProbe::IsShown("AdvertCover")) {
        if (engine::GameObject* close = UiProbe::Find("AdvertCloseButton")) co_await Tap(close->transform());
        else co_await engine::NextFrame{};
    }
}

namespace {
// The notice about the saved progress, or else an alert of the home scene (a shop that cannot
// be loaded while the backend is away), when one is on screen.
AlertPopUp* ShownStoreNotice() {
    StoreNoticeAlert* alert = StoreNoticeAlert::Instance;
    if (alert && alert->popup && alert->popup->gameObject().activeInHierarchy()) return alert->popup;
    HomeSceneManager* home = HomeSceneManager::Instance;
    AlertPopUp* homeAlert = home && home->HomeSceneUIManager_Instance ? home->HomeSceneUIManager_Instance->AlertPopUp : nullptr;
    return homeAlert && homeAlert->gameObject().activeInHierarchy() ? homeAlert : nullptr;
}
}  // namespace

// A notice about the saved progress covers the menus and the match alike, and an alert the
// menus; the autopilot reads it and closes it, as a player would, wherever it shows.
void TrainingSession::Update() {
    if (autoplay && !closingNotice_ && ShownStoreNotice()) StartTask(CloseStoreNotice());
}

engine::Task TrainingSession::CloseStoreNotice() {
    closingNotice_ = true;
    while (AlertPopUp* popup = ShownStoreNotice()) {
        engine::Log::Info("autopilot closes the notice \"" + popup->Title() + "\"");
        co_await Tap(popup->ConfirmButton->transform());
    }
    closingNotice_ = false;
}

// Taps the middle of a widget with the autopilot's finger, over two frames.
engine::Task TrainingSession::Tap(engine::Transform& widget) {
    auto geometry = engine::ui::RectTransform::GeometryOf(widget);
    glm::vec2 point = geometry.ToScreen(geometry.center());
    engine::Input::InjectPointerDown(AutopilotPointer, point);
    co_await engine::NextFrame{};
    engine::Input::InjectPointerUp(AutopilotPointer, point);
    co_await engine::NextFrame{};
}

engine::Task TrainingSession::PressHomeButton() {
    co_await engine::WaitForSeconds{static_cast<float>(
        engine::Configuration::GetNumber("autoplay.result_view_seconds", DefaultResultViewSeconds, 0.0, MaxWaitSeconds))};
    co_await PressWhenReady("HomeButton");
}
