/*
 * Drives the in-match UI and checks what the score board, the banner label and the leave pop-up
 * show. The fixture installs an in-memory settings store, builds the UI and runs one frame before
 * it looks up the board, so tests start with live widgets. Scores go in through
 * EventManager::onScoreUpdated, banners and the pop-up through the UI manager, and frames are
 * stepped by hand wherever a banner needs time to change.
 */
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/match/director/GamePlayScreen.h"
#include "game/match/director/UIManager.h"
#include "game/match/presentation/ScoreBoard.h"
#include "game/scenes/play/MatchUiBuilder.h"
#include "game/screenkit/ConfirmationPopUp.h"

namespace {

class InMatchUiTest : public ::testing::Test {
protected:
    engine::Engine engine;
    UIManager* ui = nullptr;
    ScoreBoard* board = nullptr;
    void SetUp() override {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        ui = MatchUiBuilder::Build();
        testing_support::RunFrames(engine, 1);
        board = engine::FindObjectOfType<ScoreBoard>();
        ASSERT_NE(board, nullptr);
    }
};

TEST_F(InMatchUiTest, ScoreBoardShowsScoresNamesAndOnlyTheServingTeamsServerNumber) {
    // After the serving team come its server number, then Team A's score and Team B's, so 1, 4, 7
    // must read as "4" and "7" with "1" beside Team B.
    EventManager::onScoreUpdated.Raise(TeamType::Team_B, 1, 4, 7, GameType::Singles);
    EXPECT_EQ(board->team_A_Score->text, "4");
    EXPECT_EQ(board->team_B_Score->text, "7");
    EXPECT_EQ(board->team_A_Name->text, "Home");
    EXPECT_EQ(board->team_B_Name->text, "Guest");
    EXPECT_EQ(board->team_B_ServerNumber->text, "1");
    EXPECT_TRUE(board->team_B_ServerNumber->gameObject().activeSelf());
    EXPECT_FALSE(board->team_A_ServerNumber->gameObject().activeSelf());

    EventManager::onScoreUpdated.Raise(TeamType::Team_A, 2, 5, 7, GameType::Doubles);
    EXPECT_EQ(board->team_A_ServerNumber->text, "2");
    EXPECT_TRUE(board->team_A_ServerNumber->gameObject().activeSelf());
    EXPECT_FALSE(board->team_B_ServerNumber->gameObject().activeSelf());
}

TEST_F(InMatchUiTest, APointCountsOnTheBoardWhenItsBannerAppears) {
    EventManager::onScoreUpdated.Raise(TeamType::Team_A, 1, 3, 2, GameType::Singles);
    // Both banners are requested at once, yet the point's has to wait its turn behind the reason,
    // and the score must stay at 3 until then.
    ui->ShowBallMissed();
    ui->ShowPointFor(TeamType::Team_A);
    const TextLabelView& banner = ui->gamePlayScreen->messageText;
    auto outcomeShown = [&banner] { return banner.visible && banner.text.rfind("Point: ", 0) == 0; };
    int frames = 0;
    // The score is checked before each step, so a point counted even one frame early is caught.
    // The cap of 1000 frames ends the loop if the banner never comes.
    for (; frames < 1000 && !outcomeShown(); ++frames) {
        ASSERT_EQ(board->team_A_Score->text, "3") << "frame " << frames << ", banner " << banner.text;
        testing_support::RunFrames(engine, 1);
    }
    ASSERT_TRUE(outcomeShown());
    EXPECT_GT(frames, 120) << "after the reason has had its two seconds";
    EXPECT_EQ(board->team_A_Score->text, "4");
    EXPECT_EQ(board->team_B_Score->text, "2");
    // The rules engine's report after the rally pause agrees.
    EventManager::onScoreUpdated.Raise(TeamType::Team_A, 1, 4, 2, GameType::Singles);
    // The event carries totals, not increments, so the board stays at 4 and does not go on to 5.
    EXPECT_EQ(board->team_A_Score->text, "4");
}

TEST_F(InMatchUiTest, LeaveConfirmationCancelKeepsTheMatchGoing) {
    ui->ShowGameLeaveConfirmationPopUp();
    auto* popup = ui->gameLeaveConfirmationPopUp;
    EXPECT_TRUE(popup->gameObject().activeSelf());
    popup->InvokeCancel();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(ui->GetCurrentScreen(), ScreensEnum::GamePlay);
}

TEST_F(InMatchUiTest, BannersReachTheLabelWidget) {
    std::vector<std::string> banners;
    // The event is static while the listener holds a reference to a local vector, so it has to be
    // removed before the test ends.
    auto id = UIManager::onBanner.Add([&banners](const std::string& text) { banners.push_back(text); });
    ui->ShowBallMissed();
    testing_support::RunFrames(engine, 30);
    UIManager::onBanner.Remove(id);
    EXPECT_EQ(banners, std::vector<std::string>{"Ball Missed"});
    auto* label = ui->gamePlayScreen->messageText.widget;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Ball Missed");
    EXPECT_TRUE(label->gameObject().activeSelf());
}

}  // namespace
