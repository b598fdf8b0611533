/*
 * Checks moving between screens, using five bare screens and a header that records what it is
 * told. Going forward pushes the screen being left onto previousScreens, and going back pops the
 * last one and shows it again. Either way the header is updated to suit the screen now shown.
 * Tests set the login type on the profile before they navigate, so that each move happens in a
 * known sign-in state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/screenkit/ScreenNavigationManager.h"

namespace {

// Stands in for the real header and notes each call by name, in order, so a test can compare the
// exact sequence and notice an extra call as well as a missing one. Tests clear the list just
// before the move they examine, since earlier moves add to it too.
class RecordingHeader : public IHeader {
public:
    std::vector<std::string> calls;
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
    void HideBackButton() override { calls.push_back("HideBack"); }
    void ShowBackButton() override { calls.push_back("ShowBack"); }
    void HideSettingsButton() override { calls.push_back("HideSettings"); }
    void ShowSettingsButton() override { calls.push_back("ShowSettings"); }
};

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        navigation = engine::GameObject::Create("Navigation")->AddComponent<ScreenNavigationManager>();
        for (ScreensEnum id : {ScreensEnum::SplashScreen, ScreensEnum::LoginScreen, ScreensEnum::HomeScreen,
                               ScreensEnum::SettingsScreen, ScreensEnum::CreditScreen}) {
            auto* screen = engine::GameObject::Create(ScreensEnumName(id))->AddComponent<CustomScreenNavigation::Screen>();
            screen->thisScreen = id;
            // Only the splash screen starts active, which keeps to the rule that one screen is
            // shown at a time.
            screen->gameObject().SetActive(id == ScreensEnum::SplashScreen);
            navigation->allScreens.push_back(screen);
        }
        // The splash screen is first in the list above, so the current screen and the active one
        // agree before the first move.
        navigation->CurrentScreen = navigation->allScreens.front();
        navigation->SetCurrentScreenHeader(&header);
    }
    // Works only for the five screens made in SetUp, because GetScreen gives null for one that was
    // not added.
    bool Shown(ScreensEnum id) { return navigation->GetScreen(id)->gameObject().activeSelf(); }

    engine::Engine engine;
    ScreenNavigationManager* navigation = nullptr;
    RecordingHeader header;
};

TEST_F(NavigationTest, ForwardAndBackKeepOneScreenShownAndTheStackInStep) {
    PlayerProfile::Instance()->SetLoginType(LoginType::GuestLogin);
    navigation->NextScreen(ScreensEnum::HomeScreen);
    navigation->NextScreen(ScreensEnum::SettingsScreen);
    navigation->NextScreen(ScreensEnum::CreditScreen);
    // The stack now holds splash, home and settings, with credits shown. Going back twice pops
    // settings and then home, which leaves only splash.
    ASSERT_EQ(navigation->previousScreens.size(), 3u);
    EXPECT_TRUE(Shown(ScreensEnum::CreditScreen));
    EXPECT_FALSE(Shown(ScreensEnum::SettingsScreen));

    navigation->GoBackToPreviousScreen();
    navigation->GoBackToPreviousScreen();
    EXPECT_EQ(navigation->CurrentScreen->thisScreen, ScreensEnum::HomeScreen);
    EXPECT_TRUE(Shown(ScreensEnum::HomeScreen));
    EXPECT_FALSE(Shown(ScreensEnum::CreditScreen));
    ASSERT_EQ(navigation->previousScreens.size(), 1u);
    EXPECT_EQ(navigation->previousScreens.back()->thisScreen, ScreensEnum::SplashScreen);
    EXPECT_EQ(navigation->GetScreen(ScreensEnum::GameOver), nullptr);
}

TEST_F(NavigationTest, TheShownScreenAgainPushesNothingButRefreshesTheHeader) {
    PlayerProfile::Instance()->SetLoginType(LoginType::SocialLogin);
    navigation->NextScreen(ScreensEnum::HomeScreen);
    header.calls.clear();
    navigation->NextScreen(ScreensEnum::HomeScreen);
    // The one entry is the splash screen from the first move. A second would make the back action
    // return to the screen already shown.
    EXPECT_EQ(navigation->previousScreens.size(), 1u);
    EXPECT_EQ(header.calls, (std::vector<std::string>{"Show", "HideBack"}));
}

TEST_F(NavigationTest, HeaderFollowsTheScreenAndTheSignInState) {
    struct Case {
        LoginType login;
        ScreensEnum screen;
        std::vector<std::string> expected;
    };
    // The cases run in order on one navigator, and each asks for a different screen from the one
    // before, so each is a real move. Home hides the back button even though the splash screen is
    // on the stack, and login hides the whole header.
    const std::vector<Case> cases{
        {LoginType::GuestLogin, ScreensEnum::HomeScreen, {"Show", "HideBack"}},
        {LoginType::GuestLogin, ScreensEnum::SettingsScreen, {"Show", "ShowBack"}},
        {LoginType::SocialLogin, ScreensEnum::CreditScreen, {"Show", "ShowBack"}},
        {LoginType::None, ScreensEnum::LoginScreen, {"Hide"}},
    };
    for (const Case& c : cases) {
        PlayerProfile::Instance()->SetLoginType(c.login);
        header.calls.clear();
        navigation->NextScreen(c.screen);
        EXPECT_EQ(header.calls, c.expected) << ScreensEnumName(c.screen);
    }
    PlayerProfile::Instance()->SetLoginType(LoginType::GuestLogin);
    navigation->NextScreen(ScreensEnum::HomeScreen);
    navigation->NextScreen(ScreensEnum::SettingsScreen);
    header.calls.clear();
    // The settings screen has turned the back button on, so going back must refresh the header
    // too, or home would keep it.
    navigation->GoBackToPreviousScreen();
    EXPECT_EQ(header.calls, (std::vector<std::string>{"Show", "HideBack"}));
}

TEST(ScreensEnumTest, NamesRoundTripAndValueThreeIsNoScreen) {
    // Each number from 0 to 15 is turned into a name and parsed back. For 3 the name must not
    // parse, while the others must return the same value. A screen numbered above 15 would need a
    // higher bound here.
    for (int value = 0; value <= 15; ++value) {
        auto screen = static_cast<ScreensEnum>(value);
        auto parsed = ParseScreensEnum(ScreensEnumName(screen));
        EXPECT_EQ(parsed.has_value(), value != 3) << value;
        if (parsed) {
            EXPECT_EQ(*parsed, screen);
        }
    }
    EXPECT_EQ(ParseScreensEnum("Nowhere"), std::nullopt);
}

}  // namespace
