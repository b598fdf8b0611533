/*
 * Checks what the director's GameOver books and shows once a score is final: the payment, the
 * saved record, the game-over screen, the rematch and the tournament report. The fixture wires a
 * rules engine, the in-match UI and a director, FinalScore writes a result straight into the
 * rules, and the test calls GameOver without playing a rally. Outcomes are read back from the
 * profile, the settings store, the labels on screen and the events the fixture listens to. The
 * profile and the events are reached statically, so tests put back the settings that SetUp does
 * not cover.
 */
#include <gtest/gtest.h>

#include <limits>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/GameOverScreen.h"
#include "game/match/director/MatchResult.h"
#include "game/match/director/UIManager.h"
#include "game/scenes/play/MatchUiBuilder.h"
#include "game/services/tournament/TournamentManager.h"
#include "game/services/tournament/TournamentSocketManager.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/screenkit/ScreenNavigationManager.h"
#include "game/screenkit/UiProbe.h"
#include "engine/input/Screen.h"

namespace {

// A finished match: rules engine with a final score, the real in-match UI and a guest on Team A.
class GameOverTest : public ::testing::Test {
protected:
    engine::Engine engine;
    GameEngine* rules = nullptr;
    GameManager* director = nullptr;
    UIManager* ui = nullptr;
    PlayerProfile* profile = nullptr;
    std::vector<MatchResult> results;
    // The ids are kept because they are what TearDown needs to unsubscribe.
    HubEvent<const MatchResult&>::HandlerId resultHandler = 0;
    int scoreUpdates = 0;
    HubEvent<TeamType, int, int, int, GameType>::HandlerId scoreHandler = 0;

    void SetUp() override {
        // The store lives in memory and is replaced for each test, so a guest saved by one test is
        // not read by the next. It is in place before the profile is touched.
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        engine::Screen::SetSize(1280, 720);
        profile = PlayerProfile::Instance();
        profile->SetNetworkType(NetworkType::Offline);
        profile->SetLoginType(LoginType::GuestLogin);
        profile->SetTeamType(TeamType::Team_A);
        // Known starting amounts, so that a total such as 1100 coins can be told apart from the
        // 100 that were earned.
        profile->SetCurrentCoins(1000);
        profile->SetCurrentScore(100);
        engine.BeginConstruction();
        rules = engine::GameObject::Create("GameEngine")->AddComponent<GameEngine>();
        ui = MatchUiBuilder::Build();
        director = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The references are filled in before EndConstruction and before the first frame, so the
        // director has its partners when it starts to run.
        director->engine = rules;
        director->uiManager = ui;
        director->debugLogMessages = engine::GameObject::Create("Log")->AddComponent<DebugLogMessages>();
        director->debugLogMessages->showLogMessages = true;
        engine.EndConstruction();
        testing_support::RunFrames(engine, 1);
        // Added after the first frame, so events raised while the match starts up are not counted
        // as results.
        resultHandler = MatchResults::onResultBooked.Add([this](const MatchResult& r) { results.push_back(r); });
        scoreHandler = EventManager::onScoreUpdated.Add([this](TeamType, int, int, int, GameType) { ++scoreUpdates; });
    }
    // Both handlers capture this fixture. Left subscribed, they would be called on a destroyed
    // object when a later test raises the event.
    void TearDown() override {
        MatchResults::onResultBooked.Remove(resultHandler);
        EventManager::onScoreUpdated.Remove(scoreHandler);
    }

    // Makes the winner the serving team as well, because the side that scores the last point is
    // the one that serves. The scores are given as Team A's and Team B's, whoever wins.
    void FinalScore(TeamType winner, int a, int b) {
        rules->SetServingTeam_Ref(winner);
        rules->Team_A_Score = a;
        rules->Team_B_Score = b;
    }
    // Gives null while some other screen is current, so it is useful only after GameOver has
    // switched the screen.
    GameOverScreen* screen() const {
        return dynamic_cast<GameOverScreen*>(ui->screenNavigationManager->CurrentScreen);
    }
};

TEST_F(GameOverTest, AGuestWhoLosesIsPaidSavedAndShownTheLoss) {
    FinalScore(TeamType::Team_B, 7, 12);
    director->GameOver();

    EXPECT_EQ(profile->GetPlayerGameLose(), 1);
    EXPECT_EQ(profile->GetPlayerGameWins(), 0);
    // A loss still pays: 100 + 50 experience here and 1000 + 100 coins below.
    EXPECT_EQ(profile->CurrentScore(), 150);
    EXPECT_EQ(profile->CurrentCoins(), 1100);
    // The record is parsed back out of the store, which proves that the payment was saved and not
    // just changed in the profile.
    auto stored = engine::json::Read<User>(engine::SettingsStore::Default().GetString(ConstantKeys::PLAYER_DATA));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->coins, 1100);
    EXPECT_EQ(stored->experience_points, 150);
    EXPECT_EQ(stored->games_lose, 1);

    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(ui->GetCurrentScreen(), ScreensEnum::GameOver);
    EXPECT_EQ(screen()->gameWinOrLoseHeaderText->text, "You Lose");
    EXPECT_FALSE(screen()->starsHeader->activeSelf());
    // These two labels carry the new totals, while the earned labels below carry the amounts added
    // by this match.
    EXPECT_EQ(screen()->scoreText->text, "150");
    EXPECT_EQ(screen()->rewardedCoinsText->text, "1100");
    // The local player is on Team A, so the left-hand number is Team A's 7. "You" stands in when
    // the profile has no player name, as the rematch test shows with "Ann".
    EXPECT_EQ(UiProbe::Label("FinalScoreText"), std::optional<std::string>("You  7 - 12  Bot"));
    EXPECT_EQ(UiProbe::Label("EarnedScoreText"), std::optional<std::string>("+50"));
    EXPECT_EQ(UiProbe::Label("EarnedCoinsText"), std::optional<std::string>("+100"));
    EXPECT_TRUE(UiProbe::IsShown("RematchButton")) << "a training match";
    EXPECT_EQ(scoreUpdates, 1) << "the final score is announced once";

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].winner, TeamType::Team_B);
    EXPECT_EQ(results[0].teamBScore, 12);
    EXPECT_FALSE(results[0].localWon);
}

TEST_F(GameOverTest, ASecondCallBooksNothingMore) {
    FinalScore(TeamType::Team_A, 12, 9);
    director->GameOver();
    // A repeated call must leave everything as the first one left it: one win, one payment, one
    // result and one score event.
    director->GameOver();
    EXPECT_EQ(profile->GetPlayerGameWins(), 1);
    EXPECT_EQ(profile->CurrentCoins(), 1100);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(scoreUpdates, 1);
    EXPECT_EQ(screen()->gameWinOrLoseHeaderText->text, "You Win");
    EXPECT_TRUE(screen()->starsHeader->activeSelf());
}

TEST_F(GameOverTest, RematchPlaysTheTrainingSceneAgain) {
    // The match's objects outlive the scene load, so that the load itself can be watched.
    int builds = 0;
    engine.scenes().Register(1, "Play", [&builds] { ++builds; });
    // Every object is marked to survive loading, or the load on the next line would destroy the
    // director and UI that the test still uses.
    for (engine::GameObject* object : engine.Objects()) engine.DontDestroyOnLoad(object);
    // Makes scene 1 the active one and brings the build count to 1, so a rematch that loads the
    // active scene again shows up as a count of 2.
    engine.scenes().LoadScene(1);
    testing_support::RunFrames(engine, 1);
    ASSERT_EQ(builds, 1);

    profile->SetPlayerName("Ann");
    FinalScore(TeamType::Team_A, 11, 4);
    director->GameOver();
    EXPECT_EQ(UiProbe::Label("FinalScoreText"), std::optional<std::string>("Ann  11 - 4  Bot"));
    ASSERT_TRUE(UiProbe::Press(engine, "RematchButton"));
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.scenes().activeScene().buildIndex, 1);
}

TEST_F(GameOverTest, AnOnlineResultOffersNoRematch) {
    profile->SetNetworkType(NetworkType::Online);
    FinalScore(TeamType::Team_B, 9, 11);
    director->GameOver();
    // Online the other side is called "Opponent", where a training match says "Bot".
    EXPECT_EQ(UiProbe::Label("FinalScoreText"), std::optional<std::string>("You  9 - 11  Opponent"));
    EXPECT_TRUE(UiProbe::IsShown("HomeButton"));
    EXPECT_FALSE(UiProbe::IsShown("RematchButton"));
    profile->SetNetworkType(NetworkType::Offline);
}

// A guest record at the limits of an int (or past them, as a hand-edited or damaged store can
// hold) is paid up to the limits and no further, and is stored that way.
TEST_F(GameOverTest, AStoredRecordAtTheLimitsIsPaidUpToThemAndNoFurther) {
    // The record is written as raw text because 1e20 coins would not fit in the int that the
    // profile's setter takes.
    engine::SettingsStore::Default().SetString(
        ConstantKeys::PLAYER_DATA,
        R"({"id":482913,"coins":1e20,"avatar":1,"experience_points":2147483600,"games_won":2147483647,"games_lose":0})");
    // Replaces the amounts that SetUp gave the profile with the stored ones, which are brought
    // into int range on the way in.
    profile->LoadData();
    FinalScore(TeamType::Team_A, 11, 9);
    director->GameOver();

    // The stored experience is 47 below this limit and the win count is already on it, so adding
    // even one win without a check would overflow.
    constexpr int Most = std::numeric_limits<int>::max();
    EXPECT_EQ(profile->CurrentCoins(), Most);
    EXPECT_EQ(profile->CurrentScore(), Most);
    EXPECT_EQ(profile->GetPlayerGameWins(), Most);
    auto stored = engine::json::Read<User>(engine::SettingsStore::Default().GetString(ConstantKeys::PLAYER_DATA));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->coins, Most);
    EXPECT_EQ(stored->experience_points, Most);
    EXPECT_EQ(screen()->rewardedCoinsText->text, std::to_string(Most));
}

// Takes the place of the real connection: it keeps the reported stage and answers true, as if the
// report had gone out.
class RecordingSocket : public TournamentSocketManager {
public:
    std::vector<std::string> emitted;
    bool EmitGameWonStatus(const std::string& gametype) override {
        emitted.push_back(gametype);
        return true;
    }
};

// A match set-up that says which kind of room its match is played in.
class RoomSetup : public engine::Component, public IGameSettings {
public:
    RoomType room = RoomType::Normal;
    RoomType PlayedInRoomType() const override { return room; }
    // The overrides from here on do nothing or return empty values; GameOver is tested here with
    // the room type as the one real answer.
    std::vector<IPlayerController*> GetPlayerControllerList() override { return {}; }
    IBall* GetBall_Ref() const override { return nullptr; }
    void SetBall_Ref(IBall*) override {}
    PlayerDoubleJoystickInput* GetJoystickMovementController() const override { return nullptr; }
    void SetJoystickMovementController(PlayerDoubleJoystickInput*) override {}
    void InitializeGame() override {}
    void InstantiateAimPrecision(IPlayerController*, std::function<void()>) override {}
    void InstantiatePlayer(bool, const std::string&, std::function<void(IPlayerController*)>) override {}
    glm::vec3 CalculatePlayerInstantiatePosition(GameType, TeamType, int) override { return glm::vec3(0.0f); }
    void InstantiateControls(IPlayerController*) override {}
    void InstantiateBall() override {}
    IPlayerController* GetPlayer(const std::string&) override { return nullptr; }
    void LeaveGame() override {}
};

TEST_F(GameOverTest, TournamentWinsInATournamentRoomReportTheStageAndMoveOnWhileLossesAndTrainingDoNot) {
    auto* manager = engine::GameObject::Create("TournamentManager");
    auto* socket = manager->AddComponent<RecordingSocket>();
    auto* tournaments = manager->AddComponent<TournamentManager>();
    tournaments->TournamentSocketManager_Instance = socket;
    auto* setup = engine::GameObject::Create("Setup")->AddComponent<RoomSetup>();
    director->gameSettings = setup;
    // The profile says Tournament for all rows, including the training one. That row therefore
    // passes only if the room of the match set-up decides.
    profile->SetRoomType(RoomType::Tournament);

    // One finished match: the stage before it, who won, the room it was played in, whether the win
    // is reported, and the stage expected afterwards. A win moves QF to SF and SF to FF, and FF
    // stays as it is.
    struct Case { std::string stage; TeamType winner; RoomType room; bool reported; std::string next; };
    const Case cases[] = {
        {"QF", TeamType::Team_A, RoomType::Tournament, true, "SF"},
        {"SF", TeamType::Team_A, RoomType::Tournament, true, "FF"},
        {"FF", TeamType::Team_A, RoomType::Tournament, true, "FF"},
        {"SF", TeamType::Team_B, RoomType::Tournament, false, "SF"},
        // A training win after pressing TOURNAMENT once is no tournament win.
        {"QF", TeamType::Team_A, RoomType::Normal, false, "QF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // Two GameOver calls in a row book once, so each row goes back to the play screen before
        // it ends another match.
        ui->screenNavigationManager->NextScreen(ScreensEnum::GamePlay);
        socket->emitted.clear();
        setup->room = c.room;
        profile->SetTournamentMatchType(c.stage);
        FinalScore(c.winner, 11, 9);
        // Created inside the loop so that a row sees its own log lines and not those of the row
        // before.
        engine::LogCapture log;
        director->GameOver();
        // Comparing the whole list also catches a stage that is reported twice.
        EXPECT_EQ(socket->emitted, c.reported ? std::vector<std::string>{c.stage} : std::vector<std::string>{});
        EXPECT_EQ(profile->GetTournamentMatchType(), c.next);
        if (c.room == RoomType::Tournament)
            EXPECT_TRUE(log.Contains(c.reported ? "In tournament winning_" : "clearing tournament record"));
        else
            EXPECT_FALSE(log.Contains("In tournament winning_"));
    }
    director->gameSettings = nullptr;
    // SetUp does not set the room type, so it is put back here for the tests that follow.
    profile->SetRoomType(RoomType::Normal);
}

}  // namespace

namespace {
// The key keeps this state over the following frames until it is set again, which is how a test
// holds it down.
void HoldKey(engine::KeyCode key, bool down) { engine::Input::SetKey(key, down); }
}  // namespace

TEST_F(GameOverTest, EnterSpaceOrTheGamepadPressHomeOnlyOnANewPress) {
    FinalScore(TeamType::Team_A, 11, 9);
    HoldKey(engine::KeyCode::Space, true);  // the swing that won the last point
    director->GameOver();
    int presses = 0;
    screen()->HomeButton->onClick.AddListener([&presses] { ++presses; });
    // Space was already down when the screen opened, so holding it for three more frames must not
    // count as a press.
    testing_support::RunFrames(engine, 3);
    EXPECT_EQ(presses, 0);
    HoldKey(engine::KeyCode::Space, false);
    // A frame with the key up has to pass, or the next key down would not be seen as a new press.
    testing_support::RunFrames(engine, 1);
    HoldKey(engine::KeyCode::Return, true);
    // Return stays down for three frames and still counts once.
    testing_support::RunFrames(engine, 3);
    EXPECT_EQ(presses, 1);
    HoldKey(engine::KeyCode::Return, false);
    testing_support::RunFrames(engine, 1);
    engine::Input::SetGamepadButton(engine::GamepadButton::South, true);
    testing_support::RunFrames(engine, 1);
    // Released before the test ends, so that the button is not still held when another test
    // starts.
    engine::Input::SetGamepadButton(engine::GamepadButton::South, false);
    EXPECT_EQ(presses, 2);
}
