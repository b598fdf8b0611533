/*
 * Checks two parts of the home screens: turning pictures into text and back, and the labels a
 * player's panel shows for a match result. The picture test calls static conversions and needs no
 * engine. The panel tests build a bare panel by hand, preset its status label and fader, and look
 * at what each UpdateUI call changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/menus/PlayerProfileUI.h"
#include "game/screenkit/DrawnIcons.h"

namespace {

TEST(HomeSceneManagerTest, PicturesRoundTripThroughBase64Text) {
    auto avatar = DrawnIcons::Avatar(4);
    auto text = HomeSceneManager::ConvertSpriteToString(avatar);
    // The result is dereferenced next, so a failed conversion has to end the test here.
    ASSERT_TRUE(text);
    auto back = HomeSceneManager::ConvertStringToSprite(*text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image().width, avatar->image().width);
    // Pixels are compared exactly, so the conversion must be lossless.
    EXPECT_EQ(back->image().pixels, avatar->image().pixels);
    EXPECT_FALSE(HomeSceneManager::ConvertSpriteToString(nullptr));
    EXPECT_EQ(HomeSceneManager::ConvertStringToSprite(""), nullptr);
    EXPECT_EQ(HomeSceneManager::ConvertStringToSprite("bm90IGEgcGljdHVyZQ=="), nullptr);
}

class PlayerProfileUITest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* object = engine::GameObject::Create("Panel");
        panel = object->AddComponent<PlayerProfileUI>();
        panel->matchSataus = engine::GameObject::Create("Status", &object->transform())->AddComponent<engine::ui::Text>();
        panel->playerNameText = engine::GameObject::Create("Name", &object->transform())->AddComponent<engine::ui::Text>();
        panel->profilePictureImage = engine::GameObject::Create("Picture", &object->transform())->AddComponent<engine::ui::Image>();
        panel->profileFaderImage = engine::GameObject::Create("Fader", &object->transform())->AddComponent<engine::ui::Image>();
        // Preset values that no result writes: "before" on the label and a hidden fader make an
        // untouched panel visible to the tests.
        panel->matchSataus->text = "before";
        panel->profileFaderImage->gameObject().SetActive(false);
    }
    engine::Engine engine;
    PlayerProfileUI* panel = nullptr;
};

TEST_F(PlayerProfileUITest, StringStatusesByStage) {
    panel->UpdateUI("Ann", "leave", "SF", nullptr);
    EXPECT_EQ(panel->matchSataus->text, "LOST");
    EXPECT_TRUE(panel->profileFaderImage->gameObject().activeSelf());

    // The first call changed both, so they are preset again before checking that leaving at QF
    // changes neither.
    panel->matchSataus->text = "before";
    panel->profileFaderImage->gameObject().SetActive(false);
    panel->UpdateUI("Ann", "leave", "QF", nullptr);
    EXPECT_EQ(panel->matchSataus->text, "before");
    EXPECT_FALSE(panel->profileFaderImage->gameObject().activeSelf());
    EXPECT_EQ(panel->playerNameText->text, "Ann");

    panel->UpdateUI("Bo", "", TournamentState::SemiFinals, nullptr, true);
    // With the last argument true the panel shows "Me" in place of the name passed in.
    EXPECT_EQ(panel->playerNameText->text, "Me");
    EXPECT_EQ(panel->matchSataus->text, "WAITING");
    panel->UpdateUI("Bo", MatchStatus::Looser, TournamentState::Final, nullptr);
    EXPECT_EQ(panel->matchSataus->text, "LOST");
    panel->UpdateUI("Bo", MatchStatus::Winner, TournamentState::Final, nullptr);
    // A winner's label is hidden as an object, so the check reads its active flag and not its
    // text. This case comes last because the label stays hidden afterwards.
    EXPECT_FALSE(panel->matchSataus->gameObject().activeSelf());
}

}  // namespace
