#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

namespace {
using namespace match_doubles;
using testing_support::RunFrames;
using Banners = std::vector<std::string>;

// 5.5 game seconds at time scale 0.75 and 60 frames a second.
constexpr int BallEndPauseFrames = 440;
// A banner fills for 22 frames and shows for 2.0 game seconds (160 frames). The 4.0 s pause
// after a kitchen volley (320 frames) is shorter than its reason and outcome banners: the
// next rally waits for them.
constexpr int BannerFrames = 22 + 160;
// Two banners of 182 frames make 364, which is more than the 320 frames of the pause itself, so
// the banners decide when the rally resolves.
constexpr int KitchenPauseFrames = 2 * BannerFrames;

class GameManagerTest : public ::testing::Test {
protected:
    // Declared first so that it is built before the scene and listeners and destroyed after them.
    engine::Engine engine;
    engine::LogCapture log;
    std::unique_ptr<MatchScene> scene;
    int ruleStarts = 0;
    int placements = 0;
    // The listeners come after the counters they write to. They are already subscribed when the
    // scene is built, so they also count the events of the set-up, and Start has to clear those.
    Listen<> started{EventManager::onTwoBounceRuleStart, [this] { ++ruleStarts; }};
    Listen<TeamType, glm::vec3, glm::vec3> placed{EventManager::setPlayerPositionOnStartRally,
                                                  [this](TeamType, glm::vec3, glm::vec3) { ++placements; }};

    // Leaves the match in mid-rally with no banner up and both counters at zero. The single frame
    // lets the director run its set-up, which creates the players and starts the two-bounce rule.
    void Start(GameType type) {
        scene = std::make_unique<MatchScene>(type);
        RunFrames(engine, 1);
        // The rally is under way: the two-bounce rule has ended.
        scene->director->TwoBounceRuleEnd();
        SettleBanners();
        ruleStarts = 0;
        placements = 0;
    }
    // Lets the banners up now (the serve's) run out, as they do while a rally is played.
    void SettleBanners() {
        // The limit of 1000 frames stops a banner that does not finish from hanging the test run.
        for (int i = 0; i < 1000 && scene->ui->BannersPending(); ++i) RunFrames(engine, 1);
        scene->ui->banners.clear();
        scene->ui->shown.clear();
        // A test that plays several rallies calls this between them, because RunPause expects zero
        // rule starts and ExpectNextServeReady expects one. The placements counter is left alone
        // here.
        ruleStarts = 0;
    }
    GameManager& director() { return *scene->director; }
    GameEngine& rules() { return *scene->rules; }
    FakeBall& ball() { return *scene->setup()->ball; }
    float XOf(TeamType team, int server = 1) { return scene->player(team, server)->GetPosition().x; }

    // Runs the pause to one frame before its end, checks nothing was resolved, then ends it.
    void RunPause(int frames) {
        // The state is copied before any frame runs, so the checks below compare with the moment
        // the rally ended.
        int scoreA = rules().Team_A_Score, scoreB = rules().Team_B_Score;
        TeamType serving = rules().ServingTeam_Ref();
        // For a pause of 440 frames this runs 439, and the last call runs the one that resolves
        // the rally. A resolution that comes early fails the checks in between, and one that comes
        // late fails the caller's checks.
        RunFrames(engine, frames - 1);
        EXPECT_EQ(rules().Team_A_Score, scoreA);
        EXPECT_EQ(rules().Team_B_Score, scoreB);
        EXPECT_EQ(rules().ServingTeam_Ref(), serving);
        EXPECT_EQ(ruleStarts, 0);
        RunFrames(engine, 1);
    }

    // After every resolution the server holds the ball and the two-bounce rule restarts.
    void ExpectNextServeReady() {
        // Asserted first because back() on an empty vector is undefined. The assertion leaves this
        // helper only, and the calling test carries on.
        ASSERT_FALSE(ball().handedTo.empty());
        EXPECT_EQ(ball().handedTo.back(), rules().ServingPlayer_Ref());
        EXPECT_TRUE(ball().handedTo.back()->IsServing());
        // Exactly one restart: a second one would mean that the rally was resolved twice.
        EXPECT_EQ(ruleStarts, 1);
        for (IPlayerController* player : director().GetPlayerList()) EXPECT_TRUE(player->IsRestrictMovement());
    }
};

TEST_F(GameManagerTest, InitializeGameRunsTheOfflineSetUpAtTheCourtCentreUnderTimeScale) {
    scene = std::make_unique<MatchScene>(GameType::Singles);
    RunFrames(engine, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f);
    ASSERT_NE(scene->setup(), nullptr);
    EXPECT_EQ(scene->setup()->initializeCalls, 1);
    EXPECT_EQ(scene->setup()->transform().position(), glm::vec3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(director().GetPlayerList().size(), 2u);
    EXPECT_EQ(EventManager::GetCourtCenterPoint(), rules().courtCenterPoint);
    // The court centre is held statically while the transform belongs to this scene, so a disabled
    // director has to take the pointer back.
    director().SetEnabled(false);
    EXPECT_EQ(EventManager::GetCourtCenterPoint(), nullptr);
}

TEST_F(GameManagerTest, OnlineMatchesUseTheOnlineSetUp) {
    struct OnlineMark : engine::Component {};
    scene = std::make_unique<MatchScene>(GameType::Singles);
    // Set after the scene is built, because its constructor puts the profile offline, and before
    // the first frame, in which the director picks its template.
    PlayerProfile::Instance()->SetNetworkType(NetworkType::Online);
    director().multiplayerGameTemplate = {"online set-up", [](engine::GameObject& root) {
                                              root.AddComponent<OnlineMark>();
                                              root.AddComponent<FakeSetup>();
                                          }};
    RunFrames(engine, 1);
    ASSERT_NE(scene->setup(), nullptr);
    EXPECT_NE(scene->setup()->GetComponent<OnlineMark>(), nullptr);
}

TEST_F(GameManagerTest, SinglesServerWinsTheRallyWhenTheReceiverMisses) {
    Start(GameType::Singles);
    std::vector<int> score;
    Listen<TeamType, int, int, int, GameType> scored(EventManager::onScoreUpdated,
                                                     [&](TeamType t, int, int a, int b, GameType) {
                                                         score = {static_cast<int>(t), a, b};
                                                     });
    // Puts a foul text on screen so that the checks further down can show that the resolution
    // hides and empties it.
    scene->ui->ShowFoulText("Foul", true);
    // The team passed here is the one that wins the rally, since the other side missed its ball.
    // The outside and kitchen calls work the other way round and name the team at fault.
    director().BallMissedByTeam(TeamType::Team_A);
    // The operations are recorded as soon as the call is made, before the pause has run. The texts
    // in shown follow only as the banners appear.
    EXPECT_EQ(scene->ui->banners, (Banners{"Ball Missed", "Point"}));
    RunPause(BallEndPauseFrames);
    EXPECT_EQ(scene->ui->shown, (Banners{"Ball Missed", "Point: You"}));
    EXPECT_EQ(rules().Team_A_Score, 1);
    EXPECT_EQ(rules().Team_B_Score, 0);
    // Team_A has the value 0, so this reads as Team A, one point to nil.
    EXPECT_EQ(score, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(rules().GameState_Ref(), GameState::NormalServe);
    // Odd score: the server on its left spot, the receiver on the left-serve list's entry 1.
    EXPECT_EQ(XOf(TeamType::Team_A), 2);
    EXPECT_EQ(XOf(TeamType::Team_B), 24);
    EXPECT_EQ(scene->camera->resets, 1);
    EXPECT_FALSE(scene->ui->FoulText.visible);
    EXPECT_EQ(scene->ui->FoulText.text, "");
    ExpectNextServeReady();
    EXPECT_EQ(ball().handedTo.back(), scene->player(TeamType::Team_A));
}

TEST_F(GameManagerTest, SinglesServerHittingOutSidesOut) {
    Start(GameType::Singles);
    director().BallOutsideByTeam(TeamType::Team_A);
    EXPECT_EQ(scene->ui->banners, (Banners{"Ball Outside", "Side out"}));
    RunPause(BallEndPauseFrames);
    EXPECT_EQ(scene->ui->shown, (Banners{"Ball Outside", "Side out: Bot serves"}));
    EXPECT_EQ(rules().ServingTeam_Ref(), TeamType::Team_B);
    // Only the serving side can score, so a fault by the server moves the serve and leaves both
    // scores at zero.
    EXPECT_EQ(rules().Team_A_Score + rules().Team_B_Score, 0);
    EXPECT_TRUE(log.Contains("Switching Ball"));
    EXPECT_TRUE(log.Contains("CheckIsServerPlayerAvailable: False"));
    // Team B serves at nil, an even score, so it stands on entry 0 of its server spots {3, 4}.
    EXPECT_EQ(XOf(TeamType::Team_B), 3);
    ExpectNextServeReady();
    EXPECT_EQ(ball().handedTo.back(), scene->player(TeamType::Team_B));
}

TEST_F(GameManagerTest, DoublesRallyEndingsScorePassTheServeAndSideOut) {
    Start(GameType::Doubles);
    // Server 1 of Team A serving, Team B hits out: a point for A.
    director().BallOutsideByTeam(TeamType::Team_B);
    EXPECT_EQ(scene->ui->banners, (Banners{"Ball Outside", "Point"}));
    RunPause(BallEndPauseFrames);
    EXPECT_EQ(rules().Team_A_Score, 1);
    EXPECT_TRUE(scene->player(TeamType::Team_A, 1)->IsServing());
    ExpectNextServeReady();

    // Team A hits out: no side out yet, A's server 2 serves.
    SettleBanners();
    director().BallOutsideByTeam(TeamType::Team_A);
    EXPECT_EQ(scene->ui->banners, (Banners{"Ball Outside", "Second serve"}));
    RunPause(BallEndPauseFrames);
    EXPECT_EQ(scene->ui->shown, (Banners{"Ball Outside", "Second serve: You"}));
    // In singles the same check logs False, because the team has no second server to pass the ball
    // to.
    EXPECT_TRUE(log.Contains("CheckIsServerPlayerAvailable: True"));
    EXPECT_TRUE(scene->player(TeamType::Team_A, 2)->IsServing());
    EXPECT_EQ(rules().CurrentServerNumber, 2);
    EXPECT_EQ(rules().Team_A_Score, 1);
    ExpectNextServeReady();
    EXPECT_EQ(ball().handedTo.back(), scene->player(TeamType::Team_A, 2));

    // Server 2 loses the rally: a side out, and Team B's first server serves.
    SettleBanners();
    director().BallMissedByTeam(TeamType::Team_B);
    EXPECT_EQ(scene->ui->banners, (Banners{"Ball Missed", "Side out"}));
    RunPause(BallEndPauseFrames);
    EXPECT_EQ(rules().ServingTeam_Ref(), TeamType::Team_B);
    // The flag is clear again after a side out, so the new serving team starts with its own first
    // server.
    EXPECT_FALSE(rules().isBallSwitched);
    ExpectNextServeReady();
    EXPECT_EQ(ball().handedTo.back(), scene->player(TeamType::Team_B, 1));
}

TEST_F(GameManagerTest, KitchenVolleyByTheReceiverScoresOnceItsBannersHaveShownWithoutCameraReset) {
    Start(GameType::Singles);
    director().KitchAreaVolley_Foul(TeamType::Team_B);
    EXPECT_EQ(scene->ui->banners, (Banners{"Kitchen Area Foul", "Point"}));
    RunPause(KitchenPauseFrames);
    EXPECT_EQ(scene->ui->shown, (Banners{"Kitchen Area Foul", "Point: You"}));
    EXPECT_EQ(rules().Team_A_Score, 1);
    EXPECT_EQ(scene->camera->resets, 0);
    // One placement event for each team, so the players still go to their serve spots although the
    // camera stays where it is.
    EXPECT_EQ(placements, 2);
    ExpectNextServeReady();
}

TEST_F(GameManagerTest, KitchenVolleyByTheServerPassesTheServe) {
    Start(GameType::Singles);
    director().KitchAreaVolley_Foul(TeamType::Team_A);
    RunPause(KitchenPauseFrames);
    EXPECT_EQ(rules().ServingTeam_Ref(), TeamType::Team_B);
    EXPECT_EQ(rules().Team_A_Score, 0);
    ExpectNextServeReady();
}

TEST_F(GameManagerTest, WinningPointEndsTheMatchYetTheBallAndTheRuleStillRestart) {
    Start(GameType::Singles);
    // With a match score of 11, the next point makes 11 and turns match point on without ending
    // the game. The point after that makes 12 and ends it.
    rules().Team_A_Score = 10;
    director().BallMissedByTeam(TeamType::Team_A);
    RunFrames(engine, BallEndPauseFrames);
    ASSERT_TRUE(rules().MatchPointEnabled());
    SettleBanners();
    // SettleBanners does not clear this counter, and the point just played has placed the players.
    placements = 0;
    size_t handed = ball().handedTo.size();

    director().BallMissedByTeam(TeamType::Team_A);
    RunPause(BallEndPauseFrames);
    EXPECT_EQ(rules().Team_A_Score, 12);
    // Game over: no new serve positions, but the ball goes to the server and the rule restarts.
    EXPECT_EQ(placements, 0);
    EXPECT_EQ(ball().handedTo.size(), handed + 1);
    EXPECT_EQ(ruleStarts, 1);
}

}  // namespace
