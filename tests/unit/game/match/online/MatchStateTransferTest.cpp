#include "game/match/online/MatchStateTransfer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

// Failures show the state as it travels.
void PrintTo(const MatchState& state, std::ostream* os) { *os << engine::json::Write(state); }

namespace {
using namespace match_doubles;
using testing_support::RunFrames;

// The serving team wins the rally, as the director's point step plays it.
void Point(GameEngine& rules) {
    rules.AddScoreAccoringToTeam();
    if (rules.IsWinnerCalculated()) return;
    rules.SetServingAndRecievingChangeAfterPlayerScore();
    rules.VerifyServeRule();
}

// The serving team loses the rally: the partner serves, or the other team.
void Lost(GameEngine& rules) {
    if (rules.CheckIsServerPlayerAvailable()) rules.BallSwitch();
    else rules.CallSideOut();
    rules.VerifyServeRule();
}

using Rallies = std::vector<std::function<void(GameEngine&)>>;

struct Case {
    const char* name;
    GameType type;
    int maxScore;
    Rallies missed;  // played by the master while the member was away
    Rallies next;    // played by both once it is back
};

// One client's match (each on an engine of its own: the players answer the hub's events):
// the rallies it saw, the state it took if any, then the next rallies; its state after each.
std::vector<MatchState> Play(const Case& c, const Rallies& seen, const MatchState* taken) {
    engine::Engine engine;
    MatchScene scene(c.type, c.maxScore);
    RunFrames(engine, 1);
    GameEngine& rules = *scene.rules;
    for (const auto& rally : seen) rally(rules);
    if (taken) {
        EXPECT_NE(MatchStateTransfer::Capture(rules, scene.director->GetPlayerList(), false), *taken);
        MatchStateTransfer::Apply(rules, scene.director->GetPlayerList(), *taken);
    }
    std::vector<MatchState> states{MatchStateTransfer::Capture(rules, scene.director->GetPlayerList(), false)};
    for (const auto& rally : c.next) {
        rally(rules);
        states.push_back(MatchStateTransfer::Capture(rules, scene.director->GetPlayerList(), false));
    }
    return states;
}

// A member who missed rallies takes the master's state and from there plays on as the master does.
TEST(MatchStateTransfer, AMemberWhoMissedRalliesTakesTheStateAndGoesOnAsTheMasterDoes) {
    const Case cases[] = {
        // The first server's lost rally passes the serve to the partner, whose loss is a side out.
        {"doubles, second server", GameType::Doubles, 11, {Point, Lost}, {Lost, Point}},
        // Match point on at 2-0: the other side's points then count under it.
        {"singles, match point", GameType::Singles, 2, {Point, Point}, {Lost, Point, Point}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MatchState> master = Play(c, c.missed, nullptr);
        const std::vector<MatchState> member = Play(c, {}, &master.front());
        EXPECT_EQ(member, master);
    }
}

TEST(MatchStateTransfer, TheStateTravelsAsJsonAndOnlyTheScoreboardCountsForTheScoreboard) {
    MatchState state;
    state.Team_B_Score = 4;
    state.servingTeam = TeamType::Team_B;
    state.CurrentServerNumber = 2;
    state.players = {{TeamType::Team_A, 1, false, true}, {TeamType::Team_B, 2, true, false}};
    const auto back = GameManager::ConvertToClass<MatchState>(GameManager::ConvertToJson(state));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, state);

    MatchState flagsOnly = state;
    flagsOnly.players[0].isRecieving = false;
    EXPECT_FALSE(MatchStateTransfer::ScoreboardDiffers(state, flagsOnly));
    MatchState otherServer = state;
    otherServer.CurrentServerNumber = 1;
    EXPECT_TRUE(MatchStateTransfer::ScoreboardDiffers(state, otherServer));
}

}  // namespace
