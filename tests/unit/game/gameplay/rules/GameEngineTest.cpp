/*
 * Runs the match rules inside a small scene and checks who serves, where players stand, how points
 * lead to a win, the two-bounce rule and the court markers. Start builds a match, lets one frame
 * pass and clears what was recorded, so a test sees the events it causes itself. Tests then set
 * scores directly, call the rules or raise shared events, and compare the recorded events and the
 * players' state. A player's x position tells which court spot it was given.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

namespace {
using namespace match_doubles;
using testing_support::RunFrames;

struct Placement {
    TeamType team;
    glm::vec3 serverOrReciever;
    glm::vec3 other;
};

class GameEngineTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::vector<Placement> placements;
    std::vector<std::tuple<TeamType, int, int, int, GameType>> scores;
    // The listeners stand after the vectors their callbacks fill and before the scene. Members are
    // destroyed in reverse order, so the scene goes first and no callback can write to a vector
    // that is gone.
    Listen<TeamType, glm::vec3, glm::vec3> placed{EventManager::setPlayerPositionOnStartRally,
                                                  [this](TeamType t, glm::vec3 s, glm::vec3 o) { placements.push_back({t, s, o}); }};
    Listen<TeamType, int, int, int, GameType> scored{
        EventManager::onScoreUpdated, [this](TeamType t, int n, int a, int b, GameType g) { scores.emplace_back(t, n, a, b, g); }};

    std::unique_ptr<MatchScene> scene;

    void Start(GameType type, int maxMatchScore = 11) {
        scene = std::make_unique<MatchScene>(type, maxMatchScore);
        RunFrames(engine, 1);
        // The opening frame already announces a score, so the records are emptied to let later
        // size checks count from zero.
        placements.clear();
        scores.clear();
    }
    GameEngine& rules() { return *scene->rules; }
    float XOf(TeamType team, int server) { return scene->player(team, server)->GetPosition().x; }
};

TEST_F(GameEngineTest, StartAnnouncesTheScoreWithTheProfilesGameType) {
    // The scene is built directly because Start would clear the opening score announcement that
    // this test reads.
    scene = std::make_unique<MatchScene>(GameType::Doubles);
    RunFrames(engine, 1);
    // An assertion that stops the test is needed here, as front() on an empty vector is undefined.
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.front(), std::make_tuple(TeamType::Team_A, 0, 0, 0, GameType::Doubles));
    EXPECT_TRUE(rules().isGameStartingServe);
    // The opening serve goes to Team A's first server, the receive to Team B's.
    EXPECT_TRUE(scene->player(TeamType::Team_A, 1)->IsServing());
    EXPECT_TRUE(scene->player(TeamType::Team_B, 1)->IsRecieving());
    EXPECT_FALSE(scene->player(TeamType::Team_B, 2)->IsRecieving());
}

// Spots carry their list in x: A servers 1/2, B servers 3/4, A receives 11/12 (right
// serve) 13/14 (left serve), B receives 21/22 and 23/24.
TEST_F(GameEngineTest, SinglesPositionsFollowTheServingTeamsScoreParity) {
    struct Case {
        TeamType serving;
        int score;
        float server, receiver;
    };
    const Case cases[] = {
        {TeamType::Team_A, 0, 1, 21}, {TeamType::Team_A, 3, 2, 24},
        {TeamType::Team_B, 2, 3, 11}, {TeamType::Team_B, 1, 4, 14},
    };
    for (const Case& c : cases) {
        Start(GameType::Singles);
        // A new match opens with Team A serving, so a side-out is what makes Team B the server
        // before its score is set.
        if (c.serving == TeamType::Team_B) rules().CallSideOut();
        (c.serving == TeamType::Team_A ? rules().Team_A_Score : rules().Team_B_Score) = c.score;
        TeamType receiving = c.serving == TeamType::Team_A ? TeamType::Team_B : TeamType::Team_A;
        // Emptied again so the count of two below covers VerifyServeRule alone.
        placements.clear();
        rules().VerifyServeRule();
        // One event per team is expected, Team A first whichever side serves.
        ASSERT_EQ(placements.size(), 2u);
        EXPECT_EQ(placements[0].team, TeamType::Team_A);
        EXPECT_EQ(placements[1].team, TeamType::Team_B);
        // At score 3 Team A is odd, so its server stands on spot 2 and the receiver on 24; at
        // score 0 they stand on 1 and 21.
        EXPECT_EQ(XOf(c.serving, 1), c.server) << "score " << c.score;
        EXPECT_EQ(XOf(receiving, 1), c.receiver) << "score " << c.score;
        // The old match is dropped before the next Start. Assigning over it would build the new
        // scene while the old one is still alive, with both answering the same shared events.
        scene.reset();
    }
}

TEST_F(GameEngineTest, DoublesPositionsForFirstAndSecondServerOnEvenAndOddScores) {
    struct Case {
        bool secondServerServes;
        int score;
        float server, partner, receiver, receiverPartner;
    };
    // The first server takes spot 1 on an even score and spot 2 on an odd one; for the second
    // server it is the other way round. With the second server at score 1 the pair is therefore
    // back on 1 and 2, with the receivers on 21 and 22.
    const Case cases[] = {
        {false, 0, 1, 2, 21, 22},
        {false, 1, 2, 1, 24, 23},
        {true, 0, 2, 1, 24, 23},
        {true, 1, 1, 2, 21, 22},
    };
    for (const Case& c : cases) {
        Start(GameType::Doubles);
        rules().Team_A_Score = c.score;
        // The switch hands the serve to the partner and comes before VerifyServeRule, which places
        // the players by who is serving.
        if (c.secondServerServes) rules().BallSwitch();
        rules().VerifyServeRule();
        int server = c.secondServerServes ? 2 : 1;
        // Server numbers are 1 and 2, so subtracting from 3 gives the other one: 3 - 2 = 1.
        int partner = 3 - server;
        SCOPED_TRACE(testing::Message() << "server " << server << " score " << c.score);
        EXPECT_TRUE(scene->player(TeamType::Team_A, server)->IsServing());
        EXPECT_EQ(XOf(TeamType::Team_A, server), c.server);
        EXPECT_EQ(XOf(TeamType::Team_A, partner), c.partner);
        // The receiving player takes the receiver's spot, the other one the partner's.
        int receiver = scene->player(TeamType::Team_B, 1)->IsRecieving() ? 1 : 2;
        EXPECT_EQ(XOf(TeamType::Team_B, receiver), c.receiver);
        EXPECT_EQ(XOf(TeamType::Team_B, 3 - receiver), c.receiverPartner);
        scene.reset();
    }
}

TEST_F(GameEngineTest, DoublesServePassesToThePartnerThenSidesOut) {
    Start(GameType::Doubles);
    // True while the partner still has a serve to come; after the switch the same call is false,
    // which is the sign that the side has to change.
    ASSERT_TRUE(rules().CheckIsServerPlayerAvailable());
    rules().BallSwitch();
    rules().VerifyServeRule();
    EXPECT_TRUE(scene->player(TeamType::Team_A, 2)->IsServing());
    EXPECT_FALSE(scene->player(TeamType::Team_A, 1)->IsServing());
    // Score 0: the first server would stand on spot 0, so the partner serves from spot 1.
    EXPECT_EQ(XOf(TeamType::Team_A, 2), 2);
    EXPECT_EQ(rules().CurrentServerNumber, 2);
    EXPECT_TRUE(rules().isBallSwitched);
    EXPECT_EQ(rules().Team_A_Score, 0);
    // Passing the serve inside a team announces no score; the side-out further down announces
    // exactly one.
    EXPECT_TRUE(scores.empty());

    ASSERT_FALSE(rules().CheckIsServerPlayerAvailable());
    rules().CallSideOut();
    EXPECT_EQ(rules().ServingTeam_Ref(), TeamType::Team_B);
    EXPECT_TRUE(scene->player(TeamType::Team_B, 1)->IsServing());
    EXPECT_FALSE(scene->player(TeamType::Team_A, 2)->IsServing());
    EXPECT_TRUE(scene->player(TeamType::Team_A, 1)->IsRecieving());
    EXPECT_FALSE(rules().isBallSwitched);
    EXPECT_FALSE(rules().isGameStartingServe);
    // After a side-out the new team's first server serves, and the scoreboard says so.
    EXPECT_EQ(rules().CurrentServerNumber, 1);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0], std::make_tuple(TeamType::Team_B, 1, 0, 0, GameType::Doubles));
}

TEST_F(GameEngineTest, MatchPointMustBeWonWhileAheadAndATieRaisesTheTarget) {
    Start(GameType::Singles, 11);
    // A point goes to the serving team, so the lambda first forces a side-out when the wanted team
    // is receiving. It returns whether that point decided the match.
    auto point = [&](TeamType team) {
        if (rules().ServingTeam_Ref() != team) rules().CallSideOut();
        rules().AddScoreAccoringToTeam();
        return rules().IsWinnerCalculated();
    };
    rules().Team_A_Score = 10;
    rules().Team_B_Score = 9;
    // Reaching the target of 11 while ahead gives match point, not the win. The win takes one
    // point more, as 13-11 shows after the tie has moved the target to 12.
    EXPECT_FALSE(point(TeamType::Team_A));  // 11-9
    EXPECT_TRUE(rules().MatchPointEnabled());
    EXPECT_EQ(scene->ui->banners, std::vector<std::string>{"Match Point"});
    EXPECT_FALSE(point(TeamType::Team_B));  // 11-10
    EXPECT_TRUE(rules().MatchPointEnabled());
    EXPECT_FALSE(point(TeamType::Team_B));  // 11-11
    // The tie at 11-11 takes match point away again, and a team has to get ahead at the new target
    // to regain it.
    EXPECT_FALSE(rules().MatchPointEnabled());
    EXPECT_EQ(rules().MaxMatchScore(), 12);
    EXPECT_FALSE(point(TeamType::Team_A));  // 12-11
    EXPECT_TRUE(rules().MatchPointEnabled());
    EXPECT_TRUE(point(TeamType::Team_A));   // 13-11
    EXPECT_EQ(rules().Team_A_Score, 13);
}

TEST_F(GameEngineTest, PlainWinAndMatchPointForTheTeamBehindInTheTable) {
    Start(GameType::Singles, 11);
    rules().CallSideOut();  // Team B serves
    rules().Team_A_Score = 4;
    rules().Team_B_Score = 10;
    rules().AddScoreAccoringToTeam();
    EXPECT_FALSE(rules().IsWinnerCalculated());  // 4-11: B on match point
    EXPECT_TRUE(rules().MatchPointEnabled());
    // Team B goes from 11 to 12 against a target of 11, which is the extra point that wins.
    rules().AddScoreAccoringToTeam();
    EXPECT_TRUE(rules().IsWinnerCalculated());  // 4-12
}

TEST_F(GameEngineTest, TwoBounceRuleEndsOnTheSecondCountedBounce) {
    Start(GameType::Singles);
    // Declared before the listener that counts into it, so it outlives the callback holding a
    // reference to it.
    int ends = 0;
    Listen<> ended(EventManager::onTwoBounceRuleEnd, [&] { ++ends; });
    ASSERT_TRUE(rules().inTwoBounceRule);
    EXPECT_TRUE(scene->player(TeamType::Team_A)->IsRestrictMovement());

    EventManager::onCheckTwoBounceRule.Raise();
    EXPECT_EQ(ends, 0);
    // After the first bounce the receiving side is held back as well; the second bounce frees both
    // sides together.
    EXPECT_TRUE(scene->player(TeamType::Team_B)->IsRestrictMovement());
    EventManager::onCheckTwoBounceRule.Raise();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(rules().inTwoBounceRule);
    EXPECT_FALSE(scene->player(TeamType::Team_A)->IsRestrictMovement());
    EXPECT_FALSE(scene->player(TeamType::Team_B)->IsRestrictMovement());

    // While the rule is off bounces are not counted.
    EventManager::onCheckTwoBounceRule.Raise();
    EventManager::onCheckTwoBounceRule.Raise();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(rules().twoBounceRuleCount, 0);
}

TEST_F(GameEngineTest, MarkersShowTheServeAndHideOnTheServeAndTheReturn) {
    Start(GameType::Singles);
    // Reads the first two markers of a list as a pair of shown flags, so each list passed in needs
    // at least two entries.
    auto shown = [](const std::vector<engine::GameObject*>& markers) {
        return std::make_pair(markers[0]->activeSelf(), markers[1]->activeSelf());
    };
    // An odd score selects the second marker of each pair, hence {false, true} for the serving and
    // the receiving side.
    rules().Team_A_Score = 1;
    rules().VerifyServeRule();
    EXPECT_EQ(shown(scene->markers->Team_A_Serve_NonServing_Positions), std::make_pair(false, true));
    EXPECT_EQ(shown(scene->markers->Team_B_Serve_OutsidePositions), std::make_pair(false, true));
    EXPECT_EQ(shown(scene->markers->Team_A_Serve_OutsidePositions), std::make_pair(false, false));
    EXPECT_EQ(shown(scene->markers->Team_B_Serve_NonServing_Positions), std::make_pair(false, false));

    EventManager::ballHitByTeam.Raise(TeamType::Team_A);  // the serve
    EXPECT_EQ(shown(scene->markers->Team_A_Serve_NonServing_Positions), std::make_pair(false, false));
    // The serve hides the server's marker alone; the receiver's stays until the return is hit.
    EXPECT_EQ(shown(scene->markers->Team_B_Serve_OutsidePositions), std::make_pair(false, true));
    EventManager::ballHitByTeam.Raise(TeamType::Team_B);  // the return
    EXPECT_EQ(shown(scene->markers->Team_B_Serve_OutsidePositions), std::make_pair(false, false));
}

TEST_F(GameEngineTest, MissingCourtEntryStopsThePlacementWithAnError) {
    Start(GameType::Singles);
    // At 0-0 with Team A serving the players stand on the right-serve spots, yet a gap in this
    // left-serve list still stops the placement. The lists are checked even when the current serve
    // does not need them.
    rules().Team_B_Serve_Left_Recieve_Position.pop_back();
    // The capture has to exist before the call whose error it is meant to catch.
    engine::LogCapture log;
    rules().VerifyServeRule();
    EXPECT_TRUE(placements.empty());
    EXPECT_TRUE(log.Contains("Team_B_Serve_Left_Recieve_Position"));
}

TEST_F(GameEngineTest, NothingIsPlacedWhilePlaying) {
    Start(GameType::Singles);
    // The state change alone blocks placement: the score and server are as a fresh match left
    // them.
    rules().SetGameState_Ref(GameState::Playing);
    rules().VerifyServeRule();
    EXPECT_TRUE(placements.empty());
}

}  // namespace
