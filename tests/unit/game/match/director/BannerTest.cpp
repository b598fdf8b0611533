#include <gtest/gtest.h>

#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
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
        auto* object = engine::GameObject::Create("ui");
        ui = object->AddComponent<UIManager>();
        screen = object->AddComponent<GamePlayScreen>();
        ui->gamePlayScreen = screen;
        RunFrames(engine, 1);
    }
};

TEST_F(BannerTest, FillsForTwentyTwoFramesThenShowsTheTextForTwoSeconds) {
    ui->ShowBallMissed();
    std::vector<float> fills{screen->matchPointFillingImage.fillAmount};
    while (!screen->messageText.visible && fills.size() < 100) {
        RunFrames(engine, 1);
        if (!screen->messageText.visible) fills.push_back(screen->matchPointFillingImage.fillAmount);
    }
    ASSERT_EQ(fills.size(), 22u);
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], 0.05f * static_cast<float>(i), 1e-5f) << i;
    EXPECT_EQ(screen->messageText.text, "Ball Missed");

    // 2.0 game seconds at time scale 0.75 are 160 frames.
    RunFrames(engine, 159);
    EXPECT_TRUE(screen->messageText.visible);
    RunFrames(engine, 1);
    EXPECT_FALSE(screen->messageText.visible);
    EXPECT_EQ(screen->matchPointFillingImage.fillAmount, 0.0f);
}

TEST_F(BannerTest, BannersOfTheSameFrameShareTheLabelAndTheFirstToFinishHidesIt) {
    ui->ShowBallMissed();
    ui->PointScoreMessage();
    RunFrames(engine, 22);
    EXPECT_TRUE(screen->messageText.visible);
    EXPECT_EQ(screen->messageText.text, "Score Point");
    RunFrames(engine, 100);
    ui->ShowSideOutMessage();  // a later banner takes the label over
    RunFrames(engine, 22);
    EXPECT_EQ(screen->messageText.text, "Side Out");
    RunFrames(engine, 160 - 22 - 100 - 1);
    EXPECT_TRUE(screen->messageText.visible);
    RunFrames(engine, 1);  // the first two end and hide the label, the later one too
    EXPECT_FALSE(screen->messageText.visible);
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
    ui->ShowFoulText("Foul", true);
    EXPECT_TRUE(ui->FoulText.visible);
    EXPECT_EQ(ui->FoulText.text, "Foul");
}

}  // namespace
