/*
 * Checks the text banners of a match frame by frame: the fill before a text, how long it stays,
 * the order of queued banners and the wording for each side. The game runs at 0.75, so a frame of
 * 1/60 s is 0.0125 game seconds. Show calls put banners in line and the frames play them. Watch
 * records the label after each frame and Runs folds that record into lengths that can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/match/director/GamePlayScreen.h"
#include "game/match/director/UIManager.h"

namespace {
using testing_support::RunFrames;

class BannerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    UIManager* ui = nullptr;
    GamePlayScreen* screen = nullptr;

    void SetUp() override {
        engine::Time::SetTimeScale(0.75f);
        // The profile supplies the name and side that the banners mention, and tests change it
        // before the show call whose text depends on it.
        PlayerProfile::Instance()->SetPlayerName("Ann");
        PlayerProfile::Instance()->SetTeamType(TeamType::Team_A);
        PlayerProfile::Instance()->SetNetworkType(NetworkType::Offline);
        auto* object = engine::GameObject::Create("ui");
        ui = object->AddComponent<UIManager>();
        screen = object->AddComponent<GamePlayScreen>();
        // The link is made before the first frame so that the manager has its screen when it
        // starts.
        ui->gamePlayScreen = screen;
        RunFrames(engine, 1);
    }
};

TEST_F(BannerTest, FillsForTwentyTwoFramesThenShowsTheTextForTwoSeconds) {
    ui->ShowBallMissed();
    // The first sample is taken before any frame has run, so 22 fills mean 21 empty frames and the
    // text on the 22nd.
    std::vector<float> fills{screen->matchPointFillingImage.fillAmount};
    // The limit of 100 ends the loop if the text fails to appear; the size check then reports it.
    while (!screen->messageText.visible && fills.size() < 100) {
        RunFrames(engine, 1);
        if (!screen->messageText.visible) fills.push_back(screen->matchPointFillingImage.fillAmount);
    }
    ASSERT_EQ(fills.size(), 22u);
    // The fill grows by 0.05 a frame from 0, so the last sample, number 21, is 1.05 and goes past
    // a full bar.
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], 0.05f * static_cast<float>(i), 1e-5f) << i;
    EXPECT_EQ(screen->messageText.text, "Ball Missed");

    // 2.0 game seconds at time scale 0.75 are 160 frames.
    RunFrames(engine, 159);
    EXPECT_TRUE(screen->messageText.visible);
    RunFrames(engine, 1);
    EXPECT_FALSE(screen->messageText.visible);
    EXPECT_EQ(screen->matchPointFillingImage.fillAmount, 0.0f);
}

// What the label shows after each of a number of frames.
std::vector<std::string> Watch(engine::Engine& engine, GamePlayScreen& screen, int frames) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        RunFrames(engine, 1);
        // A hidden label is recorded as empty text, whatever text it still holds.
        seen.push_back(screen.messageText.visible ? screen.messageText.text : "");
    }
    return seen;
}

// Frames during which each text was on the label, in order: {text, frames}.
std::vector<std::pair<std::string, int>> Runs(const std::vector<std::string>& seen) {
    std::vector<std::pair<std::string, int>> runs;
    for (const std::string& text : seen) {
        // Equal neighbours are counted together: "", "", "Side Out" becomes {"", 2}, {"Side Out",
        // 1}. The empty frames between banners keep two equal texts apart.
        if (!runs.empty() && runs.back().first == text) ++runs.back().second;
        else runs.emplace_back(text, 1);
    }
    return runs;
}

using RunList = std::vector<std::pair<std::string, int>>;

TEST_F(BannerTest, ARallysReasonAndOutcomeTakeTurnsEachShownInFull) {
    std::vector<std::string> told;
    // The event is static and the callback refers to a local vector, so it has to be removed
    // before the test returns.
    auto id = UIManager::onBanner.Add([&told](const std::string& text) { told.push_back(text); });
    ui->ShowBallMissed();
    ui->ShowPointFor(TeamType::Team_A);
    // The runs add up to the frames watched: 21 + 160 + 22 + 160 + 37 = 400.
    auto seen = Watch(engine, *screen, 400);
    UIManager::onBanner.Remove(id);
    // 160 frames are 2.0 game seconds (2.7 s of real time) at time scale 0.75.
    EXPECT_EQ(Runs(seen), (RunList{{"", 21}, {"Ball Missed", 160}, {"", 22}, {"Point: Ann", 160}, {"", 37}}));
    EXPECT_EQ(told, (std::vector<std::string>{"Ball Missed", "Point: Ann"})) << "told in the order shown";
    EXPECT_FALSE(ui->BannersPending());
}

TEST_F(BannerTest, OutcomesNameTheSideThatScoresOrServes) {
    struct Case {
        void (UIManager::*show)(TeamType);
        TeamType team;
        NetworkType network;
        const char* text;
    };
    const Case cases[] = {
        {&UIManager::ShowPointFor, TeamType::Team_A, NetworkType::Offline, "Point: Ann"},
        {&UIManager::ShowPointFor, TeamType::Team_B, NetworkType::Offline, "Point: Bot"},
        {&UIManager::ShowSideOutFor, TeamType::Team_B, NetworkType::Offline, "Side out: Bot serves"},
        {&UIManager::ShowSideOutFor, TeamType::Team_A, NetworkType::Offline, "Side out: Ann serves"},
        {&UIManager::ShowSideOutFor, TeamType::Team_B, NetworkType::Online, "Side out: Opponent serves"},
        {&UIManager::ShowSecondServeFor, TeamType::Team_A, NetworkType::Online, "Second serve: Ann"},
    };
    for (const Case& c : cases) {
        // The network type decides the other side's name: "Bot" offline, "Opponent" online.
        PlayerProfile::Instance()->SetNetworkType(c.network);
        (ui->*c.show)(c.team);
        RunFrames(engine, 22);
        EXPECT_EQ(screen->messageText.text, c.text);
        // A banner needs 22 frames to appear and 160 to be read, 182 in all. The 222 run for each
        // case leave the label empty for the next.
        RunFrames(engine, 200);
    }
    PlayerProfile::Instance()->SetPlayerName("");
    ui->ShowPointFor(TeamType::Team_A);
    RunFrames(engine, 22);
    EXPECT_EQ(screen->messageText.text, "Point: You") << "a player without a name yet";
}

// Who serves is said before the serve: it goes ahead of a banner still filling, and once
// it has been up for 1.2 game seconds it makes way for the next one.
TEST_F(BannerTest, TheServeBannerGoesFirstAndMakesWayOnceReadable) {
    ui->ShowMatchPointText();
    // Five frames are too few for Match Point to appear, so the serve banner can still take its
    // place, and Match Point later fills from the start.
    RunFrames(engine, 5);
    ui->ShowServeMessage();
    // Twenty frames end just before the serve text appears, so the next banner is already waiting
    // when it does. That is why it leaves after 96 frames and not 160.
    auto seen = Watch(engine, *screen, 20);
    ui->ShowBallMissed();  // the serve was played at once and missed
    auto later = Watch(engine, *screen, 500);
    seen.insert(seen.end(), later.begin(), later.end());
    // 1.2 game seconds are 96 frames; Match Point, then the reason, each shown in full.
    EXPECT_EQ(Runs(seen), (RunList{{"", 21}, {"Opponent Serve", 96}, {"", 22}, {"Match Point", 160},
                                   {"", 22}, {"Ball Missed", 160}, {"", 39}}));
}

TEST_F(BannerTest, EveryOperationShowsItsText) {
    struct Case {
        void (UIManager::*show)();
        const char* text;
    };
    const Case cases[] = {
        {&UIManager::ShowSideOutMessage, "Side Out"},         {&UIManager::ShowMatchPointText, "Match Point"},
        {&UIManager::ShowKitchenAreaFoul, "Kitchen Area Foul"}, {&UIManager::ShowBallMissed, "Ball Missed"},
        {&UIManager::ShowBallOutside, "Ball Outside"},       {&UIManager::PointScoreMessage, "Score Point"},
        {&UIManager::ShowServeMessage, "Opponent Serve"},
    };
    for (const Case& c : cases) {
        (ui->*c.show)();
        RunFrames(engine, 22);
        EXPECT_EQ(screen->messageText.text, c.text);
        RunFrames(engine, 200);
    }
    // Foul text has a label of its own and shows at once, without the fill or a frame in between.
    ui->ShowFoulText("Foul", true);
    EXPECT_TRUE(ui->FoulText.visible);
    EXPECT_EQ(ui->FoulText.text, "Foul");
}

}  // namespace
