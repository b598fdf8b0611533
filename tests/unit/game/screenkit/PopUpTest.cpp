/*
 * Drives the pop-ups and the loading panel by stepping the engine, and checks what is on screen
 * afterwards: where a panel rests, which buttons show, and what a press sets off. The fixture
 * writes the click sound and the tests' callbacks into one log, so their order can be compared as
 * well as their presence. A drop or a count needs frames to move on, so the tests run enough of
 * them before looking at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiFactory.h"
#include "game/screenkit/AlertPopUp.h"
#include "game/screenkit/ConfirmationPopUp.h"
#include "game/screenkit/LoadingPanelUI.h"
#include "game/screenkit/MenuSound.h"
#include "game/screenkit/UiProbe.h"

namespace {

using testing_support::RunFrames;

class PopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        canvas = engine::ui::UiFactory::MakeCanvas("Canvas");
        // The first hook stands in for the click sound and writes "tap". It captures the fixture,
        // which is why TearDown has to uninstall it before the fixture is destroyed.
        MenuSound::Install({[this] { log.push_back("tap"); }, {}, {}});
    }
    void TearDown() override { MenuSound::Uninstall(); }

    engine::Engine engine;
    engine::ui::Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(PopUpTest, ConfirmationDropsInAndYesResetsHidesThenConfirms) {
    ConfirmationPopUp* popup = ConfirmationPopUp::Create(canvas->transform());
    // Read before the first show, this is the place the drop starts from and the place hiding must
    // restore. It may not be 0, or the later check that the container came to rest at 0 would pass
    // without any movement.
    float restingY = popup->animatingContainer->transform().localPosition().y;
    ASSERT_NE(restingY, 0.0f);
    popup->SetTitle("Alert").SetMessage("Are you sure?").SetConfirmCallback([&] {
        log.push_back(std::string("confirm, shown ") + (popup->gameObject().activeSelf() ? "yes" : "no") +
                      ", y " + std::to_string(static_cast<int>(popup->animatingContainer->transform().localPosition().y)));
    });
    popup->ShowPopup();
    EXPECT_EQ(popup->Title(), "Alert");
    EXPECT_EQ(UiProbe::Label("MessageText"), "Are you sure?");
    RunFrames(engine, 70);  // a little over the second the drop takes
    EXPECT_FLOAT_EQ(popup->animatingContainer->transform().localPosition().y, 0.0f);

    ASSERT_TRUE(UiProbe::Press(engine, "YesButton"));
    // The callback records the state it finds, so this one comparison proves the order: the popup
    // is already inactive and back at its starting height when confirm runs, and the tap follows.
    // Both heights are cut to int the same way, so their texts can match.
    EXPECT_EQ(log, (std::vector<std::string>{"confirm, shown no, y " + std::to_string(static_cast<int>(restingY)), "tap"}));

    // Shown again, it drops in from the same place; no with no callback only closes and clicks.
    log.clear();
    popup->ShowPopup();
    // Three frames leave the drop unfinished, so this press also shows that closing part way
    // restores the starting height.
    RunFrames(engine, 3);
    ASSERT_TRUE(UiProbe::Press(engine, "NoButton"));
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popup->animatingContainer->transform().localPosition().y, restingY);
}

TEST_F(PopUpTest, HidingAPopupStopsEveryRunningAnimation) {
    AlertPopUp* popup = AlertPopUp::Create(canvas->transform());
    auto* other = engine::GameObject::Create("Other");
    // This five-second move on an unrelated object would still be running after ten frames. A
    // running count of 0 below therefore means that hiding the popup cancelled it too.
    engine::ui::Tween::MoveLocalX(*other, 100.0f, 5.0f);
    popup->SetConfirmCallback([&] { log.push_back("confirm"); }).ShowPopup();
    RunFrames(engine, 10);
    ASSERT_TRUE(UiProbe::Press(engine, "ConfirmButton"));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(log.empty());  // the alert's button only closes it
    EXPECT_EQ(engine::ui::Tween::runningCount(), 0);
}

TEST_F(PopUpTest, LoadingPanelCountsUpThenOffersTheWayBack) {
    LoadingPanelUI* panel = LoadingPanelUI::Create(canvas->transform());
    panel->maxTime = 3;
    int leaves = 0;
    LoadingPanelUI::leaveRoomRequest = [&] { ++leaves; };

    panel->Show("Waiting For Other Players...", true);
    std::vector<std::string> seen;
    // The limit is 240 frames, four seconds for a three-second count, so a panel that fails to
    // offer its button ends the loop and fails the checks below instead of hanging.
    for (int frame = 0; frame < 60 * 4 && !UiProbe::IsShown("LoadingBackButton"); ++frame) {
        auto timer = UiProbe::Label("LoadingTimerText");
        // A label is kept when it differs from the last one kept, so the many frames showing "1"
        // add a single entry.
        if (timer && (seen.empty() || seen.back() != *timer)) seen.push_back(*timer);
        engine.Frame(1.0 / 60.0);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(UiProbe::IsShown("LoadingTimerText"));
    ASSERT_TRUE(UiProbe::Press(engine, "LoadingBackButton"));
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(leaves, 1);

    // Hidden during the count, a new count starts again from 1; with maxTime 0 the way back shows at once.
    panel->Show("again", true);
    // Ninety frames are about a second and a half, enough for the count to have left 1 before it
    // is hidden.
    RunFrames(engine, 90);
    panel->Hide();
    panel->Show("again", true);
    EXPECT_EQ(UiProbe::Label("LoadingTimerText"), "1");
    panel->Hide();
    panel->maxTime = 0;
    panel->Show("now", true);
    EXPECT_TRUE(UiProbe::IsShown("LoadingBackButton"));
    EXPECT_FALSE(UiProbe::IsShown("LoadingTimerText"));
    // The handler is static and refers to the local counter, so it is cleared before the counter
    // goes out of scope.
    LoadingPanelUI::leaveRoomRequest = nullptr;
}

}  // namespace
