/*
 * Feeds socket events straight into the handler, without a connection, and checks what reaches the
 * tournament manager. An event carries a whole tournament record, and its name ends in the
 * tournament id that decides whether it applies. From a matching event the manager takes the
 * brackets, raises its update callback and looks for walkovers. Room names and walkovers both
 * depend on the local player's id in the profile singleton, so tests that need it set it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonRecord.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/tournament/TournamentManager.h"
#include "game/services/tournament/TournamentSocketManager.h"

namespace {

using TournamentGame::TournamentData;
using TournamentGame::TournamentPlayer;

// Builds one bracket slot. Two entries with the same bracket number form a pairing. Without a
// status the field keeps its default, which stands for a match not yet decided.
TournamentPlayer Entry(int user, int bracket, const char* status = nullptr) {
    TournamentPlayer p;
    p.user_id = user;
    p.bracket_id = bracket;
    p.tournament_id = 7;
    p.name = "P" + std::to_string(user);
    if (status) p.status = status;
    return p;
}

// The manager has id 7, so events ending in "_7" are its own. The name "Mine" serves as a marker
// that must survive events carrying other data.
class TournamentSocketManagerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    TournamentManager* manager = nullptr;
    TournamentSocketManager* socket = nullptr;
    int updates = 0, leaves = 0;

    void SetUp() override {
        manager = engine::GameObject::Create("TournamentManager")->AddComponent<TournamentManager>();
        // The socket manager is taken from the manager and not created here, so events reach the
        // same record the tests inspect.
        socket = manager->TournamentSocketManager_Instance;
        manager->CurrentTournamentData_Ref.id = 7;
        manager->CurrentTournamentData_Ref.name = "Mine";
        manager->onTournamentDataUpdated.Add([this](const TournamentData&) { ++updates; });
        socket->onPlayerLeft.Add([this] { ++leaves; });
    }
    // Wraps the record in a one-element array, the form in which HandleEvent receives event
    // arguments.
    static nlohmann::ordered_json Argument(const TournamentData& data) {
        return nlohmann::ordered_json::array({engine::json::Ordered(data)});
    }
};

TEST_F(TournamentSocketManagerTest, EventsOfThisTournamentCopyTheBracketsOnlyAndOthersChangeNothing) {
    TournamentData received;
    // The id and name differ from the manager's on purpose: if an event copied more than the
    // brackets, 99 or "Theirs" would show up.
    received.id = 99;
    received.name = "Theirs";
    received.qf_players = {Entry(1, 1), Entry(2, 1)};
    received.sf_players = {Entry(1, 5)};
    // The numbers are the expected update calls, leave calls and quarter-final entries after one
    // event.
    struct Case { std::string name; int updates; int leaves; size_t qf; };
    const Case cases[] = {
        {"tournament_8", 0, 0, 0},      // another tournament's id
        {"sf_update", 0, 0, 0},         // no id at all
        {"tournament_7", 1, 0, 2},
        {"tournament_upd_7", 1, 1, 2},  // the quarter-final slots are cleared first
        {"sf_update_7", 1, 0, 2},
        {"ff_update_7", 1, 0, 2},
        {"tournament_end_7", 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, otherwise the two entries copied by an earlier event would hide
        // one that copies nothing.
        manager->CurrentTournamentData_Ref.qf_players.clear();
        updates = leaves = 0;
        socket->HandleEvent(c.name, Argument(received));
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(leaves, c.leaves);
        EXPECT_EQ(manager->CurrentTournamentData_Ref.qf_players.size(), c.qf);
        EXPECT_EQ(manager->CurrentTournamentData_Ref.id, 7);
        EXPECT_EQ(manager->CurrentTournamentData_Ref.name, "Mine");
    }
    // The last case left one update counted, so the counter starts again at 0.
    updates = 0;
    socket->HandleEvent("tournament_7", nlohmann::ordered_json::array({"not a tournament"}));
    EXPECT_EQ(updates, 0) << "an argument that holds no tournament record changes nothing";
}

TEST_F(TournamentSocketManagerTest, TheMatchRoomIsNamedAfterThePairingInListOrder) {
    PlayerProfile::Instance()->SetPlayerID(30);
    TournamentData& data = manager->CurrentTournamentData_Ref;
    // Pairings are interleaved: bracket 1 holds 50 and 10, bracket 2 holds 30 and 40. For player
    // 30 the search must skip the others and give "room_name_30_40".
    data.qf_players = {Entry(50, 1), Entry(30, 2), Entry(10, 1), Entry(40, 2)};
    data.sf_players = {Entry(30, 5)};
    data.ff_players = {Entry(30, 7, "won"), Entry(10, 7, "lost")};
    EXPECT_EQ(manager->MatchRoomName("QF"), "room_name_30_40");
    EXPECT_EQ(manager->MatchRoomName("SF"), std::nullopt) << "the pairing is not complete yet";
    // The ids are not sorted, as 30 comes before 10 in the list. Both players must build the name
    // from list order, or they would end up in different rooms.
    EXPECT_EQ(manager->MatchRoomName("FF"), "room_name_30_10");
    EXPECT_EQ(manager->MatchRoomName("XX"), std::nullopt);
    PlayerProfile::Instance()->SetPlayerID(77);
    EXPECT_EQ(manager->MatchRoomName("QF"), std::nullopt) << "the local player is not in the list";
}

TEST_F(TournamentSocketManagerTest, AWonEntryAtAStageNotYetTakenIsAWalkoverTakenOnce) {
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetPlayerID(30);
    manager->StartTournament();  // without the REST client it only resets the stage
    std::vector<std::string> walkovers;
    manager->onWalkover.Add([&walkovers](const std::string& stage) { walkovers.push_back(stage); });
    TournamentData received;
    // Player 30 has won the quarter-final although no win was reported from here, which is what
    // makes it a walkover.
    received.qf_players = {Entry(30, 1, "won"), Entry(40, 1, "lost")};
    received.sf_players = {Entry(30, 1)};

    socket->HandleEvent("sf_update_7", Argument(received));
    // The same event again must not add a second "QF", since that stage has already been taken.
    socket->HandleEvent("sf_update_7", Argument(received));
    EXPECT_EQ(walkovers, std::vector<std::string>{"QF"});
    // Taking the walkover also moved the profile on to the next stage.
    EXPECT_EQ(profile->GetTournamentMatchType(), "SF");

    // The semi-final is played and won: the server's "won" answers the report.
    manager->ReportMatchWon("SF");
    // Moves the stage on by hand, as no match is played here. The win was reported before the
    // event, so the "won" below adds no walkover.
    profile->SetTournamentMatchType("FF");
    received.sf_players = {Entry(30, 1, "won"), Entry(20, 1, "lost")};
    received.ff_players = {Entry(30, 1), Entry(60, 1)};
    socket->HandleEvent("ff_update_7", Argument(received));
    EXPECT_EQ(walkovers, std::vector<std::string>{"QF"});

    // The final, won and reported: the stage stays the final and no walkover follows.
    manager->ReportMatchWon("FF");
    // The final was reported too, so the list stays at "QF" when the closing event confirms it.
    received.ff_players = {Entry(30, 1, "won"), Entry(60, 1, "lost")};
    socket->HandleEvent("tournament_end_7", Argument(received));
    EXPECT_EQ(walkovers, std::vector<std::string>{"QF"});
    EXPECT_EQ(profile->GetTournamentMatchType(), "FF");

    // An opponent gone before the final: the final is won without a match.
    manager->StartTournament();
    // StartTournament has reset the stage and forgotten the reported wins, so the final is set
    // again here. The record still says "won" for all three stages, but only the current one may
    // be taken, which adds "FF" and nothing else.
    profile->SetTournamentMatchType("FF");
    socket->HandleEvent("tournament_end_7", Argument(received));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(walkovers, (std::vector<std::string>{"QF", "FF"}));
}

TEST_F(TournamentSocketManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsRecord) {
    engine::GameObject* second = engine::GameObject::Create("TournamentManager");
    second->AddComponent<TournamentManager>();
    // One frame is run so the second manager has had its chance to act before the check. Do not
    // use the pointer to its object after this.
    engine.Frame(0.016);
    EXPECT_EQ(TournamentManager::Instance, manager);
    EXPECT_EQ(TournamentManager::Instance->CurrentTournamentData_Ref.name, "Mine");
}

}  // namespace
