/*
 * Drives the online hub by calling its RPC methods directly with a chosen sender, so no room or
 * network is needed. HandshakeTest plays the master, which collects one state for each actor,
 * compares it with the player that actor owns, and marks the list as sent when the match is full.
 * ForwardingTest sets a non-master hub beside a running offline match and checks that rulings and
 * start calls count only when they come from the master actor. The remaining tests cover how
 * MultiplayerGame maps seats to spots and server numbers, and who wins when a player leaves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/match/online/RPCManager.h"
#include "game/services/online/OnlineSession.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

namespace {
using namespace match_doubles;
using engine::rooms::MessageInfo;
using testing_support::RunFrames;

// The actor number both fixtures report as master. In HandshakeTest the same actor also owns a
// Team_A player.
constexpr std::int32_t Master = 1;

// Uses the hub's own scene view id, so the sender is the only thing that differs between calls.
MessageInfo From(std::int32_t actor) { return MessageInfo{actor, RPCManager::SceneViewId}; }

// Encodes through GameManager's converter, so the tests do not depend on the layout of the JSON.
// The serve flags are not set here: the hub has to assign them once the list is complete.
std::string StateJson(TeamType team, int serverNo) {
    ::PlayerStateData state;
    state.teamType = team;
    state.ballServerNumber = serverNo;
    state.isInitialized = true;
    state.playerSpeed = 6.0f;
    return GameManager::ConvertToJson(state);
}

// The master client's hub with the players each actor owns on it, outside any room.
class HandshakeTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::LogCapture log;
    RPCManager* hub = nullptr;
    // The hub's lookup reads this map at call time, so players added after SetUpMatch count too.
    // The pointers are not owned.
    std::map<std::int32_t, FakePlayer*> owned;

    // Stores the game type in the shared profile and builds a new hub with an empty state list.
    // The test calls it by hand because each case picks its own type.
    void SetUpMatch(GameType type) {
        PlayerProfile::Instance()->SetGameType(type);
        hub = engine::GameObject::Create("RPCManager")->AddComponent<RPCManager>();
        hub->isMasterClient = [] { return true; };
        hub->senders.masterActor = [] { return Master; };
        // An actor missing from the map gives null, which the hub has to treat as owning no
        // player.
        hub->playerOwnedBy = [this](std::int32_t actor) -> IPlayerController* {
            auto it = owned.find(actor);
            return it == owned.end() ? nullptr : it->second;
        };
    }
    // Team and server number are what a reported state is compared with, so they must agree with
    // the StateJson that the actor is meant to send.
    void Own(std::int32_t actor, TeamType team, int serverNo) {
        auto* player = engine::GameObject::Create("player " + std::to_string(actor))->AddComponent<FakePlayer>();
        player->state.teamType = team;
        player->state.ballServerNumber = serverNo;
        owned[actor] = player;
    }
};

// The number of players decides when the list goes out: in singles it is unsent after 0 and 1
// states and sent after the second, and in doubles it takes the fourth.
TEST_F(HandshakeTest, MasterSendsTheStateListOnceEveryPlayerOfTheMatchReported) {
    struct Case {
        GameType type;
        std::vector<std::pair<TeamType, int>> seats;  // actor n owns seats[n-1]
    };
    for (const Case& c : {Case{GameType::Singles, {{TeamType::Team_A, 1}, {TeamType::Team_B, 1}}},
                          Case{GameType::Doubles,
                               {{TeamType::Team_A, 1}, {TeamType::Team_A, 2}, {TeamType::Team_B, 1}, {TeamType::Team_B, 2}}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Both cases share one fixture, so ownership starts afresh: actor 2 holds Team_B server 1
        // in singles but Team_A server 2 in doubles.
        owned.clear();
        SetUpMatch(c.type);
        for (size_t i = 0; i < c.seats.size(); ++i) Own(static_cast<std::int32_t>(i + 1), c.seats[i].first, c.seats[i].second);
        for (size_t i = 0; i < c.seats.size(); ++i) {
            // Checked before each send, so i is the number of states already in, and sending too
            // early fails at the exact count.
            EXPECT_FALSE(hub->StatesSent()) << "after " << i << " states";
            hub->RPC_SyncPlayerDetails(StateJson(c.seats[i].first, c.seats[i].second), From(static_cast<std::int32_t>(i + 1)));
        }
        EXPECT_TRUE(hub->StatesSent());
        // Checks the size first, since the loop below would pass without testing anything on an
        // empty list.
        ASSERT_EQ(hub->instantiatePlayerStateDataList.size(), c.seats.size());
        // Team A's first server serves first, Team B's first server receives.
        for (const auto& state : hub->instantiatePlayerStateDataList) {
            EXPECT_EQ(state.isServing, state.teamType == TeamType::Team_A && state.ballServerNumber == 1);
            EXPECT_EQ(state.isRecieving, state.teamType == TeamType::Team_B && state.ballServerNumber == 1);
        }
    }
}

// Actor 1's valid state fills one of the two singles seats. One wrongly accepted state would
// therefore both raise the list to 2 and mark it as sent, and each row checks for both.
TEST_F(HandshakeTest, StateThatIsNotTheSendersOwnPlayerIsRefused) {
    SetUpMatch(GameType::Singles);
    Own(1, TeamType::Team_A, 1);
    Own(2, TeamType::Team_B, 1);
    hub->RPC_SyncPlayerDetails(StateJson(TeamType::Team_A, 1), From(1));
    struct Forgery {
        const char* what;
        std::int32_t sender;
        std::string json;
    };
    // Each row breaks one condition: wrong team, wrong server number, unknown actor, repeated
    // actor, or JSON cut off in the middle. Actor 2 owns Team_B server 1, so only that exact state
    // would be right from it.
    for (const Forgery& f : {Forgery{"another side's player", 2, StateJson(TeamType::Team_A, 1)},
                             Forgery{"another server number", 2, StateJson(TeamType::Team_B, 2)},
                             Forgery{"an actor owning no player", 7, StateJson(TeamType::Team_B, 1)},
                             Forgery{"a second state from one actor", 1, StateJson(TeamType::Team_A, 1)},
                             Forgery{"no state at all", 2, "{\"teamType\":"}}) {
        SCOPED_TRACE(f.what);
        hub->RPC_SyncPlayerDetails(f.json, From(f.sender));
        EXPECT_EQ(hub->instantiatePlayerStateDataList.size(), 1u);
        EXPECT_FALSE(hub->StatesSent());
    }
    // A client that is not the master collects nothing, whoever sends.
    hub->isMasterClient = [] { return false; };
    // The same message is sent twice, ignored while this client is not master and accepted once it
    // is. That shows the role made the difference, and that earlier refusals do not bar actor 2
    // from reporting correctly.
    hub->RPC_SyncPlayerDetails(StateJson(TeamType::Team_B, 1), From(2));
    EXPECT_EQ(hub->instantiatePlayerStateDataList.size(), 1u);
    hub->isMasterClient = [] { return true; };
    hub->RPC_SyncPlayerDetails(StateJson(TeamType::Team_B, 1), From(2));
    EXPECT_TRUE(hub->StatesSent());
}

// The director's match, run by the fake offline set-up, with the online hub beside it.
class ForwardingTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::LogCapture log;
    std::unique_ptr<MatchScene> scene;
    RPCManager* hub = nullptr;

    // The frame lets the director create its set-up and players, which later calls need. Ending
    // the two-bounce rule and clearing the banners removes what the start of the match left
    // behind, so the tests see only what the hub causes.
    void SetUp() override {
        scene = std::make_unique<MatchScene>(GameType::Singles);
        RunFrames(engine, 1);
        scene->director->TwoBounceRuleEnd();
        scene->ui->banners.clear();
        hub = engine::GameObject::Create("RPCManager")->AddComponent<RPCManager>();
        // This client only receives: with the master being actor 1, calls from any other actor
        // must be refused.
        hub->isMasterClient = [] { return false; };
        hub->senders.masterActor = [] { return Master; };
    }

    // Lets the director judge its own current rally, so the decision handed to the hub fits the
    // present standing. It has to be made anew for each call, because the rally number moves on.
    RallyDecision Ruling(RallyEndReason reason) const { return scene->director->JudgeRallyEnd(reason, TeamType::Team_B); }
};

// Sends each call first from actors 0, 2 and 3 and then from actor 1, with the same kind of
// content. Only the sender changes, so a difference in the result must come from the sender check.
TEST_F(ForwardingTest, FaultsReachTheDirectorOnlyFromTheMasterClient) {
    struct Fault {
        const char* call;
        // send makes the call for a given sender, and reached looks for its visible effect on the
        // director: the first banner, or the two-bounce flag.
        std::function<void(const MessageInfo&)> send;
        std::function<bool()> reached;
    };
    GameEngine& rules = *scene->rules;
    auto& banners = scene->ui->banners;
    const std::vector<Fault> faults = {
        {"RPC_BallMissedByTeam", [&](const MessageInfo& i) { hub->RPC_BallMissedByTeam(Ruling(RallyEndReason::Missed), i); },
         [&] { return !banners.empty() && banners.front() == "Ball Missed"; }},
        {"RPC_BallOutsideByTeam", [&](const MessageInfo& i) { hub->RPC_BallOutsideByTeam(Ruling(RallyEndReason::Out), i); },
         [&] { return !banners.empty() && banners.front() == "Ball Outside"; }},
        {"RPC_KitchAreaVolley_Foul", [&](const MessageInfo& i) { hub->RPC_KitchAreaVolley_Foul(Ruling(RallyEndReason::Kitchen), i); },
         [&] { return !banners.empty() && banners.front() == "Kitchen Area Foul"; }},
        {"TwoBounceRuleStart_RPC", [&](const MessageInfo& i) { hub->TwoBounceRuleStart_RPC(scene->director->CurrentStanding(), i); },
         [&] { return rules.inTwoBounceRule; }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.call);
        // Both effects are reset so that reached() starts out false; a banner left from the
        // previous fault would otherwise sit at the front and hide the new one.
        banners.clear();
        rules.inTwoBounceRule = false;
        for (std::int32_t forger : {0, 2, 3}) fault.send(From(forger));
        EXPECT_FALSE(fault.reached()) << "a call from a client that is not the master reached the director";
        fault.send(From(Master));
        EXPECT_TRUE(fault.reached());
        // Drops the tasks the ruling started on the director, so they cannot run on into the next
        // fault's check.
        scene->director->StopAllTasks();
        // One ruling a rally: the next fault ends the next rally.
        MatchStanding next = scene->director->CurrentStanding();
        ++next.rally;
        scene->director->ApplyRallyStart(next);
    }
}

// The master's call may come too early and must be kept, not lost: nothing starts for three frames
// while the players are uninitialised, and the match begins once both are ready, without a second
// call.
TEST_F(ForwardingTest, FirstServingSideWaitsForTheStatesAndComesOnlyFromTheMaster) {
    auto* game = engine::GameObject::Create("MultiplayerGame")->AddComponent<MultiplayerGame>();
    for (FakePlayer* p : {scene->player(TeamType::Team_A), scene->player(TeamType::Team_B)}) {
        p->state.isInitialized = false;
        game->instantiatedPlayersList.push_back(p);
    }
    hub->RPC_SyncPlayerAccessories("[]", From(Master));
    // The master's side arrives before this client has seen the other player initialised.
    hub->RPC_SyncTeamAsFirstServer(TeamType::Team_A, From(Master));
    RunFrames(engine, 3);
    EXPECT_FALSE(hub->MatchStarted());
    for (IPlayerController* p : game->instantiatedPlayersList) p->SetIsInitialized(true);
    // The hub notices the changed flags in a later frame, so the start cannot be checked straight
    // after setting them.
    RunFrames(engine, 2);
    EXPECT_TRUE(hub->MatchStarted());
    EXPECT_EQ(scene->rules->ServingTeam_Ref(), TeamType::Team_A);
}

// Both players are initialised from the outset, so only the sender can hold the start back. First
// both calls come from actor 2, then the accessories come from the master but the serving side
// still from actor 2; the match starts only when both are the master's.
TEST_F(ForwardingTest, ForgedStartCallsChangeNothing) {
    auto* game = engine::GameObject::Create("MultiplayerGame")->AddComponent<MultiplayerGame>();
    for (FakePlayer* p : {scene->player(TeamType::Team_A), scene->player(TeamType::Team_B)}) {
        p->state.isInitialized = true;
        game->instantiatedPlayersList.push_back(p);
    }
    hub->RPC_SyncPlayerAccessories("[]", From(2));
    hub->RPC_SyncTeamAsFirstServer(TeamType::Team_B, From(2));
    RunFrames(engine, 3);
    EXPECT_FALSE(hub->MatchStarted());
    hub->RPC_SyncPlayerAccessories("[]", From(Master));
    RunFrames(engine, 2);
    hub->RPC_SyncTeamAsFirstServer(TeamType::Team_B, From(2));
    EXPECT_FALSE(hub->MatchStarted());
    // With accessories and players already in place the start happens inside this call, so no
    // frame is run before the check.
    hub->RPC_SyncTeamAsFirstServer(TeamType::Team_A, From(Master));
    EXPECT_TRUE(hub->MatchStarted());
}

// Of 20 refusals the first is logged and the other 19 are only counted. The next refusal after the
// second has passed logs again and reports those 19, while Refused() counts them all.
TEST_F(ForwardingTest, RefusedCallsAreLoggedAtMostOnceASecondPerCall) {
    for (int i = 0; i < 20; ++i) hub->RPC_BallMissedByTeam(Ruling(RallyEndReason::Missed), From(2));
    int lines = 0;
    for (const auto& line : log.Lines())
        if (line.find("RPC_BallMissedByTeam refused") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(hub->senders.Refused(), 20);
    RunFrames(engine, 70);  // a little over a second of real time
    hub->RPC_BallMissedByTeam(Ruling(RallyEndReason::Missed), From(2));
    EXPECT_TRUE(log.Contains("19 more refused"));
}

TEST_F(ForwardingTest, PlayerLeavingBeforeTheMatchStartedEndsItForTheOthers) {
    auto* game = engine::GameObject::Create("MultiplayerGame")->AddComponent<MultiplayerGame>();
    (void)game;
    // The local player is on Team_B and actor 1 is the one leaving, so Team_B is the side expected
    // to win.
    PlayerProfile::Instance()->SetTeamType(TeamType::Team_B);
    // No first serving side yet: the states of the leaver will never come.
    ASSERT_FALSE(hub->MatchStarted());
    engine::rooms::Player leaver;
    leaver.actorNumber = 1;
    leaver.userId = "42";
    // Raised directly on the shared session, with no room behind it. No frame runs before the
    // checks, so the match has to end within the event itself.
    OnlineSession::Instance().playerLeft.Raise(leaver);
    EXPECT_EQ(scene->ui->GetCurrentScreen(), ScreensEnum::GameOver);
    EXPECT_EQ(scene->rules->ServingTeam_Ref(), TeamType::Team_B) << "the side still complete wins";
}

// Seat numbers run across both teams, so their meaning depends on the game type: seat 2 is
// Team_B's only player in singles but Team_A's second server in doubles.
TEST(MultiplayerGameTable, SeatsGiveSpotsAndServerNumbers) {
    engine::Engine engine;
    auto* game = engine::GameObject::Create("MultiplayerGame")->AddComponent<MultiplayerGame>();
    auto spot = [](float x) {
        auto* node = engine::GameObject::Create("spot");
        node->transform().SetPosition({x, 0.0f, 0.0f});
        return &node->transform();
    };
    // Each spot has its own x, so the x of a result names both team and side.
    game->teamA_rightPosition = spot(1);
    game->teamA_leftPosition = spot(2);
    game->teamB_rightPosition = spot(3);
    game->teamB_leftPosition = spot(4);
    struct Seat {
        GameType type;
        TeamType team;
        int seat;
        float spotX;
        int serverNo;
    };
    for (const Seat& s : {Seat{GameType::Singles, TeamType::Team_A, 1, 1, 1}, Seat{GameType::Singles, TeamType::Team_B, 2, 3, 1},
                          Seat{GameType::Doubles, TeamType::Team_A, 1, 1, 1}, Seat{GameType::Doubles, TeamType::Team_A, 2, 2, 2},
                          Seat{GameType::Doubles, TeamType::Team_B, 3, 3, 1}, Seat{GameType::Doubles, TeamType::Team_B, 4, 4, 2}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.type)) + " seat " + std::to_string(s.seat));
        const int serverNo = MultiplayerGame::ServerNumberOfSeat(s.type, s.seat);
        EXPECT_EQ(serverNo, s.serverNo);
        // CalculatePlayerInstantiatePosition takes 1 for the right spot and 2 for the left.
        // Doubles seat 4 is a left spot, so it passes 2 and gets teamB_leftPosition with x = 4.
        const bool right = MultiplayerGame::SpawnSpot(s.type, s.team, s.seat) == MultiplayerGame::Spot::Right;
        EXPECT_EQ(game->CalculatePlayerInstantiatePosition(s.type, s.team, right ? 1 : 2).x, s.spotX);
    }
}

// A side is short when it has fewer players than the game type needs. In doubles {a1, b1, b2}
// leaves Team_A one short, so Team_B wins even though the local player is on Team_A.
TEST(MultiplayerGameTable, SideShortOfAPlayerLosesWhenSomeoneLeaves) {
    engine::Engine engine;
    auto make = [](TeamType team) {
        auto* p = engine::GameObject::Create("p")->AddComponent<FakePlayer>();
        p->state.teamType = team;
        return static_cast<IPlayerController*>(p);
    };
    IPlayerController* a1 = make(TeamType::Team_A);
    IPlayerController* a2 = make(TeamType::Team_A);
    IPlayerController* b1 = make(TeamType::Team_B);
    IPlayerController* b2 = make(TeamType::Team_B);
    using List = std::vector<IPlayerController*>;
    struct Case {
        GameType type;
        TeamType local;
        // The players still present, not those who departed.
        List left;
        // Empty when both sides are complete and the match goes on.
        std::optional<TeamType> winner;
    };
    for (const Case& c : {Case{GameType::Singles, TeamType::Team_A, {a1, b1}, std::nullopt},
                          Case{GameType::Singles, TeamType::Team_A, {a1}, TeamType::Team_A},
                          Case{GameType::Singles, TeamType::Team_B, {b1}, TeamType::Team_B},
                          Case{GameType::Doubles, TeamType::Team_A, {a1, a2, b1, b2}, std::nullopt},
                          Case{GameType::Doubles, TeamType::Team_A, {a1, b1, b2}, TeamType::Team_B},
                          Case{GameType::Doubles, TeamType::Team_B, {a1, a2, b2}, TeamType::Team_A},
                          Case{GameType::Doubles, TeamType::Team_B, {b1, b2}, TeamType::Team_B}}) {
        EXPECT_EQ(MultiplayerGame::WinnerAfterLeave(c.type, c.local, c.left), c.winner);
    }
}

}  // namespace
