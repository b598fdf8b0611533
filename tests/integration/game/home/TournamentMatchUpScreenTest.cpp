/*
 * Checks who stands in which slot of the tournament screen, when the play button shows and what
 * the status line says. The fixture starts the home scene, signs in a guest and then plays the
 * tournament server's part. Open puts the first lists and the stage in place and shows the screen,
 * and Receive sends later lists through the socket manager's event handler. Entrant, Quarters and
 * Advanced build the lists, giving one entrant the local player's user id. The screen works over
 * time, so checks usually follow a run of frames; the status line is tested by itself without a
 * scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/menus/PlayerProfileUI.h"
#include "game/home/tournament/TournamentBracketUI.h"
#include "game/home/tournament/TournamentMatchUpScreen.h"
#include "game/scenes/home/HomeScene.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/tournament/TournamentManager.h"
#include "game/services/tournament/TournamentSocketManager.h"

using TournamentGame::TournamentData;
using TournamentGame::TournamentPlayer;

namespace {

// Goes into both the data and the event name, so that an update is addressed to the tournament on
// screen.
constexpr int kTournament = 7;

// The match-up screen in the real home scene, driven through its widgets; the tournament's
// lists are put in place as the tournament socket would.
class TournamentMatchUpScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        storeFile = std::filesystem::temp_directory_path() /
                    ("tournament_screen_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db");
        std::filesystem::remove(storeFile);
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(storeFile));
        running = std::make_unique<engine::Engine>();
        HomeScene::Register(running->scenes());
        // Starts capturing before the scene loads, so the message awaited below cannot be missed.
        engine::LogCapture log;
        running->scenes().LoadScene(HomeScene::kIndex);
        Frames(1);
        // Facebook's start-up holds the loading panel until its stand-in has answered (here:
        // nobody listens); the tests below show and hide the panel themselves.
        ASSERT_GE(testing_support::RunUntilRealTime(*running, [&] { return log.Contains("Couldn't initialize"); }), 0);
        // Signs in without the splash and login screens. The player's id exists only after this,
        // and Entrant needs it, so it is read next.
        HomeSceneManager::Instance->LoginWithGuest();
        Frames(1);
        me = PlayerProfile::Instance()->GetPlayerID();
        // Gives null if the screen is of another type, which the assertion below reports before
        // any test uses it.
        screen = dynamic_cast<TournamentMatchUpScreen*>(HomeSceneManager::Instance->HomeSceneUIManager_Instance->tournamentScreen);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(TournamentManager::Instance, nullptr);
    }
    void TearDown() override {
        running.reset();
        engine::Configuration::Clear();
        std::filesystem::remove(storeFile);
    }
    void Frames(int n) { testing_support::RunFrames(*running, n); }
    // Assumes 60 frames a second and adds one to get past the moment itself: 2.5 seconds are 151
    // frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 1); }

    // Entrant n (1-based) of the quarter-finals, in the tournament server's order: two a bracket.
    TournamentPlayer Entrant(int n, const std::string& status = "") const {
        TournamentPlayer p;
        p.id = n;
        p.user_id = n == mine ? me : 500 + n;
        p.bracket_id = (n - 1) / 2 + 1;
        p.tournament_id = kTournament;
        p.name = "Player " + std::to_string(n);
        p.image = std::to_string((n - 1) % 6 + 1);
        p.type = "QF";
        p.status = status;
        return p;
    }
    // The same player's entry in a later stage.
    static TournamentPlayer Advanced(TournamentPlayer p, const std::string& stage, int bracket, const std::string& status = "") {
        p.id += 100;
        p.type = stage;
        p.bracket_id = bracket;
        p.status = status;
        return p;
    }
    // Entrants come in order, so Quarters(7) leaves the second place of bracket 4 free.
    std::vector<TournamentPlayer> Quarters(int count) const {
        std::vector<TournamentPlayer> list;
        for (int n = 1; n <= count; ++n) list.push_back(Entrant(n));
        return list;
    }
    // The stage and the lists are set before the screen is shown, so it opens on them. The 2.5
    // seconds outlast the two seconds during which the play-button check holds the loading panel.
    void Open(const std::string& stage, TournamentData data) {
        data.id = kTournament;
        PlayerProfile::Instance()->SetTournamentMatchType(stage);
        TournamentManager::Instance->CurrentTournamentData_Ref = data;
        HomeSceneManager::Instance->HomeSceneUIManager_Instance->ShowTournamentScreen();
        Seconds(2.5f);
    }
    // A bracket update of the tournament socket.
    void Receive(const std::string& event, TournamentData data) {
        data.id = kTournament;
        nlohmann::ordered_json arguments = nlohmann::ordered_json::array();
        arguments.push_back(engine::json::Ordered(data));
        TournamentManager::Instance->TournamentSocketManager_Instance->HandleEvent(
            TournamentSocketManager::EventName(event, kTournament), arguments);
    }
    bool PlayButtonShown() const { return UiProbe::IsShown("PlayMatchButton"); }
    static std::string Name(const PlayerProfileUI* slot) { return slot->playerNameText->text; }
    // A switched-off label may still hold an old text, so its object's state is looked at first.
    static std::string Status(const PlayerProfileUI* slot) {
        return slot->matchSataus->gameObject().activeSelf() ? slot->matchSataus->text : "<hidden>";
    }

    std::filesystem::path storeFile;
    std::unique_ptr<engine::Engine> running;
    TournamentMatchUpScreen* screen = nullptr;
    int me = 0;
    int mine = 3;  // the local player's entrant number
};

struct PlayButtonCase {
    const char* name;
    const char* stage;
    int quarterEntrants;
    const char* myQuarterStatus;
    int semiEntrantsInMyPairing;  // the local player's semi-final pairing (bracket 1)
    bool shown;
};

TEST_F(TournamentMatchUpScreenTest, PlayButtonOnlyWhenTheLocalPlayersNextMatchCanStart) {
    const PlayButtonCase cases[] = {
        {"seven of eight entrants", "QF", 7, "", 0, false},
        {"all eight entrants", "QF", 8, "", 0, true},
        {"quarter-final lost", "QF", 8, "lost", 0, false},
        {"semi-final opponent not there yet", "SF", 8, "won", 1, false},
        {"semi-final pairing complete", "SF", 8, "won", 2, true},
        {"stage unknown", "", 8, "", 0, false},
    };
    for (const PlayButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new scene and store, so a button shown by one case cannot count for
        // the next. The test framework has already run SetUp once, hence the teardown comes first.
        TearDown();
        SetUp();
        TournamentData data;
        data.qf_players = Quarters(c.quarterEntrants);
        // Entrants are numbered from 1 and the list from 0, so the local player, entrant 3, is at
        // index 2.
        data.qf_players[mine - 1].status = c.myQuarterStatus;
        // Semi-final 1 takes the winners of quarter-finals 1 and 2; the local player won quarter-final 2.
        if (c.semiEntrantsInMyPairing >= 1) data.sf_players.push_back(Advanced(Entrant(mine), "SF", 1));
        if (c.semiEntrantsInMyPairing >= 2) data.sf_players.push_back(Advanced(Entrant(1), "SF", 1));
        // The other semi-final is full in all cases. With the opponent missing there are three
        // semi-finalists, but just one in bracket 1, so the button must stay hidden: the local
        // player's own pairing decides.
        data.sf_players.push_back(Advanced(Entrant(5), "SF", 2));
        data.sf_players.push_back(Advanced(Entrant(7), "SF", 2));
        Open(c.stage, data);
        EXPECT_EQ(PlayButtonShown(), c.shown);
    }
}

TEST_F(TournamentMatchUpScreenTest, TheEighthEntrantShowsThePlayButton) {
    TournamentData data;
    data.qf_players = Quarters(7);
    Open("QF", data);
    EXPECT_FALSE(PlayButtonShown());
    data.qf_players = Quarters(8);
    Receive(TournamentSocketManager::TOURNAMENT, data);
    // Two frames and not two seconds: once the list is complete, the button must appear without
    // another long check.
    Frames(2);
    EXPECT_TRUE(PlayButtonShown());
}

TEST_F(TournamentMatchUpScreenTest, TheSemiFinalOpponentArrivingShowsThePlayButton) {
    TournamentData data;
    data.qf_players = Quarters(8);
    data.qf_players[mine - 1].status = "won";
    data.sf_players = {Advanced(Entrant(mine), "SF", 1)};
    Open("SF", data);
    EXPECT_FALSE(PlayButtonShown());
    // Entrant 2 comes from quarter-final 1 and so belongs in the local player's semi-final,
    // completing bracket 1.
    data.sf_players.push_back(Advanced(Entrant(2), "SF", 1));
    Receive(TournamentSocketManager::TOURNAMENT_SEMI_FINAL_PLAYERS, data);
    Frames(2);
    EXPECT_TRUE(PlayButtonShown());
}

// The semi-final opponent left: the server gives the local player the semi-final and puts
// it in the final; the screen moves on to the final and says why.
TEST_F(TournamentMatchUpScreenTest, AWalkoverInTheSemiFinalLeadsToThePlayButtonOfTheFinal) {
    TournamentData data;
    data.qf_players = Quarters(8);
    data.qf_players[mine - 1].status = "won";
    data.sf_players = {Advanced(Entrant(mine), "SF", 1), Advanced(Entrant(1), "SF", 1)};
    Open("SF", data);
    ASSERT_TRUE(PlayButtonShown());
    // An update carries the whole lists, so the semi-final entries are replaced by ones with a
    // result while the final gets its first entrant.
    data.sf_players = {Advanced(Entrant(mine), "SF", 1, "won"), Advanced(Entrant(1), "SF", 1, "lost")};
    data.ff_players = {Advanced(Entrant(mine), "FF", 1)};
    Receive(TournamentSocketManager::TOURNAMENT_FINAL_PLAYERS, data);
    Seconds(2.5f);
    EXPECT_EQ(PlayerProfile::Instance()->GetTournamentMatchType(), "FF");
    EXPECT_FALSE(PlayButtonShown()) << "the final's pairing is not complete";
    EXPECT_EQ(screen->statusText->text, "Your opponent left: you go through. Waiting for your next opponent");
    // The second finalist completes the pairing. The stage is already "FF", so this update just
    // has to bring up the button.
    data.ff_players.push_back(Advanced(Entrant(6), "FF", 1));
    Receive(TournamentSocketManager::TOURNAMENT_FINAL_PLAYERS, data);
    Frames(2);
    EXPECT_TRUE(PlayButtonShown());
}

// StatusLine is static and depends on its arguments, so its cases need neither engine nor store.
TEST(TournamentStatusLineTest, SaysWhereTheLocalPlayerStands) {
    auto entry = [](int user, int bracket, const char* status = "") {
        TournamentPlayer p;
        p.user_id = user;
        p.bracket_id = bracket;
        p.name = "P" + std::to_string(user);
        p.status = std::string(status);
        return p;
    };
    TournamentData five;
    // Puts five players in brackets 1, 1, 2, 2 and 3, which gives the line "5 of 8".
    for (int n = 1; n <= 5; ++n) five.qf_players.push_back(entry(n, (n - 1) / 2 + 1));
    // Each set of lists starts as a copy of an earlier one and changes a single stage, so the
    // quarter-finals are the same in all of them.
    TournamentData semis = five;
    semis.sf_players = {entry(1, 1)};
    TournamentData lostSemi = semis;
    lostSemi.sf_players = {entry(1, 1, "lost"), entry(3, 1, "won")};
    TournamentData champion = semis;
    champion.ff_players = {entry(1, 1, "won"), entry(5, 1, "lost")};
    // Points at the lists above, which outlive the table.
    struct Case { const char* name; const TournamentData* data; const char* stage; int me; bool walkover; std::string line; };
    const Case cases[] = {
        {"entrants still coming", &five, "QF", 1, false, "Waiting for players: 5 of 8"},
        {"semi-final opponent to come", &semis, "SF", 1, false, "Waiting for your next opponent"},
        {"through by walkover", &semis, "SF", 1, true, "Your opponent left: you go through. Waiting for your next opponent"},
        {"out", &lostSemi, "SF", 1, false, "You are out of the tournament"},
        {"the local player won", &champion, "FF", 1, false, "You won the tournament!"},
        {"another player won", &champion, "SF", 3, false, "P1 won the tournament"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TournamentMatchUpScreen::StatusLine(*c.data, c.stage, c.me, c.walkover), c.line);
    }
}

// A slot's text follows from its status: "won" hides the label and the fader, "lost" reads LOST,
// and no status reads WAITING under a visible fader. The local player is called "Me" whatever name
// the server sent.
TEST_F(TournamentMatchUpScreenTest, SlotsReadMeForTheLocalPlayerAndWaitingLostOrNothingByStatus) {
    TournamentData data;
    data.qf_players = Quarters(8);
    data.qf_players[0].status = "won";   // bracket 1, first slot
    data.qf_players[1].status = "lost";  // bracket 1, second slot
    data.qf_players[mine - 1].status = "lost";
    data.qf_players[3].status = "won";
    data.sf_players = {Advanced(Entrant(1), "SF", 1), Advanced(Entrant(4), "SF", 1)};
    Open("QF", data);

    TournamentBracketUI* first = screen->quaterFinal_Bracket[0];
    TournamentBracketUI* second = screen->quaterFinal_Bracket[1];
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(Name(first->player_1_Profile), "Player 1");
    EXPECT_EQ(Status(first->player_1_Profile), "<hidden>");
    EXPECT_FALSE(first->player_1_Profile->profileFaderImage->gameObject().activeSelf());
    EXPECT_EQ(Status(first->player_2_Profile), "LOST");
    EXPECT_EQ(Name(second->player_1_Profile), "Me");
    EXPECT_EQ(Status(second->player_1_Profile), "LOST");
    EXPECT_EQ(Name(screen->quaterFinal_Bracket[2]->player_1_Profile), "Player 5");
    EXPECT_EQ(Status(screen->quaterFinal_Bracket[2]->player_1_Profile), "WAITING");
    EXPECT_TRUE(screen->quaterFinal_Bracket[2]->player_1_Profile->profileFaderImage->gameObject().activeSelf());
    EXPECT_FALSE(PlayButtonShown());
    // The winner of quarter-final 1 (odd) takes the second slot of its semi-final.
    TournamentBracketUI* semi = screen->semiFinals_Bracket[0];
    EXPECT_EQ(Name(semi->player_2_Profile), "Player 1");
    // Quarter-final 2 is even, so its winner, entrant 4, gets the first slot. The order of the two
    // in the list makes no difference.
    EXPECT_EQ(Name(semi->player_1_Profile), "Player 4");
    // The local player lost quarter-final 2: its way on is not lit.
    EXPECT_FALSE(second->IsPathHighlighted());
}

TEST_F(TournamentMatchUpScreenTest, TheLocalPlayersWayIsLitToTheWinnerSlotAfterTheFinal) {
    TournamentData data;
    data.qf_players = Quarters(8);
    // One winner for each bracket: 2, 3, 6 and 8. The local player, entrant 3, goes from
    // quarter-final 2 through semi-final 1 to the final.
    for (int n : {2, 3, 6, 8}) data.qf_players[n - 1].status = "won";
    for (int n : {1, 4, 5, 7}) data.qf_players[n - 1].status = "lost";
    data.sf_players = {Advanced(Entrant(2), "SF", 1, "lost"), Advanced(Entrant(mine), "SF", 1, "won"),
                       Advanced(Entrant(6), "SF", 2, "won"), Advanced(Entrant(8), "SF", 2, "lost")};
    data.ff_players = {Advanced(Entrant(mine), "FF", 1, "won"), Advanced(Entrant(6), "FF", 1, "lost")};
    Open("FF", data);

    ASSERT_TRUE(screen->tournamentWinner->gameObject().activeSelf());
    EXPECT_EQ(Name(screen->tournamentWinner), "Me");
    EXPECT_EQ(Status(screen->tournamentWinner), "<hidden>");
    // Semi-final 1's winner takes the final's second slot.
    EXPECT_EQ(Name(screen->final_Bracket->player_2_Profile), "Me");
    EXPECT_EQ(Name(screen->final_Bracket->player_1_Profile), "Player 6");
    EXPECT_EQ(Status(screen->final_Bracket->player_1_Profile), "LOST");
    EXPECT_TRUE(screen->quaterFinal_Bracket[1]->IsPathHighlighted());
    EXPECT_TRUE(screen->semiFinals_Bracket[0]->IsPathHighlighted());
    EXPECT_TRUE(screen->final_Bracket->IsPathHighlighted());
    // Entrant 2 won this quarter-final and entrant 6 the other semi-final, but neither is the
    // local player. A win alone does not light a way.
    EXPECT_FALSE(screen->quaterFinal_Bracket[0]->IsPathHighlighted());
    EXPECT_FALSE(screen->semiFinals_Bracket[1]->IsPathHighlighted());
    // The stage is the final and its pairing is complete, but it has been played, so there is no
    // match left to start.
    EXPECT_FALSE(PlayButtonShown());
}

TEST_F(TournamentMatchUpScreenTest, APlayerLeavingClearsTheQuarterFinalSlotsBeforeTheyAreFilledAgain) {
    TournamentData data;
    data.qf_players = Quarters(8);
    Open("QF", data);
    TournamentBracketUI* last = screen->quaterFinal_Bracket[3];
    ASSERT_EQ(Name(last->player_2_Profile), "Player 8");

    // Entrant 8 leaves before the start: the server sends the seven who remain.
    data.qf_players = Quarters(7);
    Receive(TournamentSocketManager::TOURNAMENT_LEAVING, data);
    // No frame has run since the update, so the slots must be emptied inside the event handler
    // itself. The new names follow later, within the 1.2 seconds below.
    for (TournamentBracketUI* bracket : screen->quaterFinal_Bracket) {
        EXPECT_EQ(Name(bracket->player_1_Profile), "");
        EXPECT_EQ(Name(bracket->player_2_Profile), "");
    }
    Seconds(1.2f);
    EXPECT_EQ(Name(last->player_1_Profile), "Player 7");
    // The list no longer has an eighth entrant, so this slot would still read "Player 8" if it had
    // not been cleared first.
    EXPECT_EQ(Name(last->player_2_Profile), "");
    EXPECT_EQ(Name(screen->quaterFinal_Bracket[1]->player_1_Profile), "Me");
}

TEST_F(TournamentMatchUpScreenTest, TheConnectionOpensTheMatchUpScreenAndItsEndHidesTheLoadingPanel) {
    HomeSceneManager::Instance->HomeSceneUIManager_Instance->ShowGameSelectLevelScreen();
    Frames(1);
    // As the mode screen's tournament button leaves it, waiting for the tournament server.
    HomeSceneManager::Instance->HomeSceneUIManager_Instance->ShowhideLoadingPanel(true);
    TournamentSocketManager* socket = TournamentManager::Instance->TournamentSocketManager_Instance;
    // Raised by hand, so the screen's reaction is tested without a server to connect to.
    socket->onConnected.Raise();
    Frames(1);
    EXPECT_TRUE(UiProbe::IsShown("TournamentMatchUpScreen"));
    // The play-button check shows the panel for its first two seconds; a lost connection hides it.
    ASSERT_TRUE(UiProbe::IsShown("LoadingPanel"));
    socket->onDisconnected.Raise();
    // Checked without running a frame, so the panel has to be hidden by the event and cannot have
    // gone because the two-second check ran out.
    EXPECT_FALSE(UiProbe::IsShown("LoadingPanel"));
}

}  // namespace
