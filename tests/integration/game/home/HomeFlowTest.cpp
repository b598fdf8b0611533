/*
 * Plays the home scene the way a player would and checks the labels, screens, profile and stored
 * data that result. The fixture builds a store, an engine and the scenes, taps buttons by name
 * through UiProbe, and lets time pass by running frames. Restart rebuilds the engine over the same
 * store file, which is how the tests tell saved state from state in memory. Opened pages, taps and
 * volume changes reach the fixture through callbacks, so they can be counted without a browser or
 * an audio device. Tests that need a signed-in player begin as a guest and then change the login
 * type on the profile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "TinyHttpServer.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/WebPage.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/leaderboard/LeaderboardScreen.h"
#include "game/scenes/home/HomeScene.h"
#include "game/screenkit/MenuSound.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/ads/AdsManager.h"

namespace {

// Stands in for the play scene: books a finished training match as game over does, then
// returns to the home scene.
class StandInTrainingMatch : public engine::Component {
protected:
    // Adds one win, 50 score and 100 coins and saves before leaving, so the home scene comes back
    // to finished figures. A new guest with 1000 coins and 100 experience points therefore returns
    // with 1100 and 150, the numbers the training test expects.
    void Start() override {
        PlayerProfile* profile = PlayerProfile::Instance();
        profile->SetPlayerGameWins(profile->GetPlayerGameWins() + 1);
        profile->AddScore(50);
        profile->AddCoins(100);
        profile->SavePlayerData();
        // The half-second delay keeps scene 1 active for about 30 frames. Loading the home scene
        // at once could end the match before the test, which polls for build index 1, has seen it
        // and read the match type.
        Invoke([] { engine::Engine::Current().scenes().LoadScene(0); }, 0.5f);
    }
};

class HomeFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the file name, so two tests do not share a store. A file left
        // by an aborted run is removed first, because a guest found in it would be read back and
        // the tests of the default values would fail.
        storeFile = std::filesystem::temp_directory_path() /
                    ("home_flow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        std::filesystem::remove(storeFile);
        // One second for each keeps the advert test within a few hundred frames. Both are set
        // before Start, so they are in place when the engine comes up.
        engine::Configuration::Set("ads.ready_seconds", "1");
        engine::Configuration::Set("ads.show_seconds", "1");
        engine::WebPage::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The three callbacks receive button taps, music volume and sound volume, in that order.
        // Like the page opener they capture this fixture, so TearDown has to remove them before
        // the fixture goes away.
        MenuSound::Install({[this] { ++taps; }, [this](float v) { music.push_back(v); }, [this](float v) { sound.push_back(v); }});
        Start();
    }
    // The engine goes first, while the callbacks and configuration its objects may use are still
    // there. The store file is deleted last, after the engine that worked with it is gone.
    void TearDown() override {
        running.reset();
        MenuSound::Uninstall();
        engine::Configuration::Clear();
        engine::WebPage::SetOpener(nullptr);
        std::filesystem::remove(storeFile);
    }
    // The store is installed before the engine is built, so the home scene finds it when it loads.
    // A new store object is made on each call, so values survive a second call by way of the file
    // and not through the old object's memory.
    void Start() {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(storeFile));
        running = std::make_unique<engine::Engine>();
        HomeScene::Register(running->scenes());
        running->scenes().Register(1, "PlayScene", [] { engine::GameObject::Create("Match")->AddComponent<StandInTrainingMatch>(); });
        running->scenes().LoadScene(HomeScene::kIndex);
        // One frame lets the loaded scene start before a test looks for its widgets.
        Frames(1);
    }
    // The old engine is destroyed before Start builds the next one, so the two never exist
    // together. The store file is left in place, which makes this the equivalent of closing and
    // reopening the game.
    void Restart() {
        running.reset();
        Start();
    }
    void Frames(int n) { testing_support::RunFrames(*running, n); }
    // For a screen that waits on the test's HTTP server: real time, not frames.
    bool WaitShownAfterAnswer(const std::string& name) {
        // The runner's result is zero or more when the condition came true, and a negative one is
        // taken as giving up, here and in WaitShown.
        return testing_support::RunUntilRealTime(*running, [&] { return UiProbe::IsShown(name); }) >= 0;
    }
    // The default of 600 frames is ten seconds at 60 frames a second, well past the three-second
    // splash.
    bool WaitShown(const std::string& name, int maxFrames = 600) {
        return testing_support::RunUntil(*running, [&] { return UiProbe::IsShown(name); }, maxFrames) >= 0;
    }
    // Waits for a button's flight into place to end, then taps it.
    bool Press(const std::string& name) {
        if (!WaitShown(name)) return false;
        // A position no widget has, so the first comparison fails and at least one frame runs.
        // After that, two equal positions in a row mean the flight is over; after 240 frames the
        // tap is tried anyway.
        glm::vec3 last{1e9f};
        for (int i = 0; i < 240; ++i) {
            // Looked up again in each round, because running a frame may remove the object and a
            // kept pointer would then dangle.
            engine::GameObject* object = UiProbe::Find(name);
            if (!object) return false;
            glm::vec3 now = object->transform().position();
            if (now == last) break;
            last = now;
            Frames(1);
        }
        return UiProbe::Press(*running, name);
    }
    // Can be called straight after Start or Restart: Press waits long enough for the splash to
    // give way to the login screen. Returning once NewGameButton shows means the home screen is up
    // for the next step.
    void SignInAsGuest() {
        ASSERT_TRUE(Press("GuestLoginButton"));
        ASSERT_TRUE(WaitShown("NewGameButton"));
    }
    // A widget that is not on screen yields a readable marker, so a failed comparison prints the
    // reason and no empty optional is dereferenced.
    std::string Label(const std::string& name) { return UiProbe::Label(name).value_or("<not shown>"); }
    PlayerProfile& Profile() { return *PlayerProfile::Instance(); }
    engine::SettingsStore& Store() { return engine::SettingsStore::Default(); }

    std::filesystem::path storeFile;
    std::unique_ptr<engine::Engine> running;
    std::vector<std::string> opened;
    // Volumes in the order they were reported. An empty list means that channel was not touched,
    // which the slider test relies on.
    std::vector<float> music, sound;
    int taps = 0;
};

TEST_F(HomeFlowTest, SplashLeadsToTheLoginScreenAfterThreeSeconds) {
    // With the frame run by Start this makes 171 frames, about 2.85 seconds, just short of the
    // change. The 20 frames that follow bring it to 191, about 3.2 seconds, just past it.
    Frames(170);
    EXPECT_TRUE(UiProbe::IsShown("SplashScreen"));
    EXPECT_FALSE(UiProbe::IsShown("LoginScreen"));
    Frames(20);
    EXPECT_TRUE(UiProbe::IsShown("LoginScreen"));
    EXPECT_FALSE(UiProbe::IsShown("SplashScreen"));
    EXPECT_FALSE(UiProbe::IsShown("Header"));
}

// A guest's id differs from guest to guest, so finding the same id after Restart shows that the
// stored player was loaded and not created anew.
TEST_F(HomeFlowTest, AGuestStartsWithTheDefaultsAndIsReadBackAtTheNextStart) {
    SignInAsGuest();
    // A copy, because its values are compared again after Restart has replaced the engine.
    User guest = Profile().playerData;
    EXPECT_EQ(guest.coins, 1000);
    EXPECT_EQ(guest.avatar, 1);
    EXPECT_EQ(guest.experience_points, 100);
    // The exact id cannot be known, so its range is checked, and then that the name is built from
    // it: id 123456 gives "Guest_123456".
    EXPECT_GE(guest.id, 111111);
    EXPECT_LE(guest.id, 999998);
    EXPECT_EQ(guest.name, "Guest_" + std::to_string(guest.id));
    EXPECT_EQ(guest.selected_character, "male_1");
    EXPECT_EQ(guest.selected_outfit, "outfit_1");
    EXPECT_EQ(guest.selected_paddle, "paddle_1");
    auto stored = engine::json::Read<User>(Store().GetString("player_data"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, guest.id);
    EXPECT_EQ(stored->selected_paddle, "paddle_1");
    // The header: no back button on the home screen, the coins and the name.
    EXPECT_TRUE(UiProbe::IsShown("Header"));
    EXPECT_FALSE(UiProbe::IsShown("BackButton"));
    EXPECT_EQ(Label("CoinText"), "1000");
    EXPECT_EQ(Label("PlayerNameText"), *guest.name);
    EXPECT_TRUE(UiProbe::IsShown("Preview male_1"));

    ASSERT_TRUE(Press("ShopButton"));
    // Paddle 2 costs 100 coins. After the restart both halves of the purchase must be there: 1000
    // - 100 = 900 coins, and the label "Select", which marks a paddle as owned but not in use.
    ASSERT_TRUE(Press("Paddle_2_Button"));
    Restart();
    SignInAsGuest();
    EXPECT_EQ(Profile().GetPlayerID(), guest.id);
    EXPECT_EQ(Label("CoinText"), "900");
    ASSERT_TRUE(Press("ShopButton"));
    EXPECT_EQ(Label("Paddle_2_StatusText"), "Select");
}

// Follows one button through its three states: PURCHASE, then SELECT once bought, then SELECTED
// once chosen. Buying does not select, so each item takes two presses. The coins go from 1000 to
// 900 for the character and to 850 for the outfit.
TEST_F(HomeFlowTest, CharacterScreenBrowsesBuysAndSelects) {
    SignInAsGuest();
    ASSERT_TRUE(Press("CharacterSelectionButton"));
    EXPECT_EQ(Label("PurchaseSelectButton"), "SELECTED");
    EXPECT_TRUE(UiProbe::IsShown("ChangeOutfitButton"));
    EXPECT_FALSE(UiProbe::IsShown("CharacterPrice"));

    ASSERT_TRUE(Press("LeftButton"));  // browsing stops at the first character
    EXPECT_TRUE(UiProbe::IsShown("Preview male_1"));
    ASSERT_TRUE(Press("RightButton"));
    EXPECT_TRUE(UiProbe::IsShown("Preview male_2"));
    EXPECT_FALSE(UiProbe::IsShown("Preview male_1"));
    EXPECT_EQ(Label("CharacterName"), "Male 2");
    EXPECT_EQ(Label("PurchaseSelectButton"), "PURCHASE");
    EXPECT_TRUE(UiProbe::IsShown("CharacterPrice"));
    EXPECT_FALSE(UiProbe::IsShown("ChangeOutfitButton"));

    ASSERT_TRUE(Press("PurchaseSelectButton"));
    EXPECT_EQ(Label("PurchaseSelectButton"), "SELECT");
    EXPECT_EQ(Label("CoinText"), "900");
    ASSERT_TRUE(Press("PurchaseSelectButton"));
    EXPECT_EQ(Label("PurchaseSelectButton"), "SELECTED");
    EXPECT_EQ(Profile().GetSelectedCharacter(), "male_2");

    // The outfit screen shows the selected character's outfits with the camera moving close.
    ASSERT_TRUE(Press("ChangeOutfitButton"));
    // The newly chosen character already wears outfit 1, while its other outfits have to be
    // bought.
    EXPECT_EQ(Label("Outfit_1_StatusText"), "Selected");
    EXPECT_EQ(Label("Outfit_2_StatusText"), "Purchase");
    ASSERT_TRUE(Press("Outfit_3_Button"));
    EXPECT_EQ(Label("Outfit_3_StatusText"), "Select");
    EXPECT_FALSE(UiProbe::IsShown("Outfit_3_Price"));
    EXPECT_EQ(Label("CoinText"), "850");
    ASSERT_TRUE(Press("Outfit_3_Button"));
    EXPECT_EQ(Label("Outfit_3_StatusText"), "Selected");
    EXPECT_EQ(Profile().GetSelectedOutfit(), "outfit_3");
    // The first press leaves the outfit screen for the character screen, the second leaves that
    // for the home screen, where the preview must now be the new character.
    ASSERT_TRUE(Press("BackButton"));
    ASSERT_TRUE(Press("BackButton"));
    EXPECT_TRUE(UiProbe::IsShown("NewGameButton"));
    EXPECT_TRUE(UiProbe::IsShown("Preview male_2"));
}

// A picture shared by two choices says nothing about either: every mode card and every
// paddle of the shop has its own.
TEST_F(HomeFlowTest, EachModeCardAndEachPaddleHasItsOwnPicture) {
    // Finds the image called `image` below the widget `holder` and returns its texture. A missing
    // holder or image gives null, which allDifferent rejects, so a renamed widget fails the test
    // and does not slip through.
    auto picture = [](const std::string& holder, const std::string& image) -> const engine::Texture* {
        engine::GameObject* object = UiProbe::Find(holder);
        if (!object) return nullptr;
        for (auto* widget : object->GetComponentsInChildren<engine::ui::Image>())
            if (widget->gameObject().name() == image) return widget->sprite.get();
        return nullptr;
    };
    // Compares texture objects by address, not by their pixels. Three pictures A, B, B make a set
    // of two against a list of three, so the result is false; a single null also makes it false.
    auto allDifferent = [](const std::vector<const engine::Texture*>& pictures) {
        std::set<const engine::Texture*> distinct(pictures.begin(), pictures.end());
        return distinct.size() == pictures.size() && !distinct.count(nullptr);
    };
    SignInAsGuest();
    ASSERT_TRUE(Press("NewGameButton"));
    ASSERT_TRUE(WaitShown("DoublesRoomButton"));
    std::vector<const engine::Texture*> modes;
    for (const char* card : {"TrainingRoomButton", "SinglesRoomButton", "DoublesRoomButton", "TournamentRoomButton"})
        modes.push_back(picture(card, "Icon"));
    EXPECT_TRUE(allDifferent(modes));
    ASSERT_TRUE(Press("BackButton"));
    ASSERT_TRUE(Press("ShopButton"));
    std::vector<const engine::Texture*> paddles;
    for (const char* n : {"1", "2", "3"})
        paddles.push_back(picture(std::string("Paddle_") + n + "_Button", std::string("Paddle_") + n + "_Image"));
    EXPECT_TRUE(allDifferent(paddles));
}

TEST_F(HomeFlowTest, PaddleShopLabelsAndTheCoinCounterFollowAPurchase) {
    SignInAsGuest();
    ASSERT_TRUE(Press("ShopButton"));
    EXPECT_EQ(Label("Paddle_1_StatusText"), "Selected");
    EXPECT_EQ(Label("Paddle_2_StatusText"), "Purchase");
    EXPECT_EQ(Label("Paddle_3_StatusText"), "Purchase");
    EXPECT_FALSE(UiProbe::IsShown("Paddle_1_Price"));
    EXPECT_TRUE(UiProbe::IsShown("Paddle_2_Price"));
    EXPECT_TRUE(UiProbe::IsShown("Paddle_3_Price"));
    // Signing in and opening the shop have already been counted, so the purchase is measured
    // against the count at this point and not against zero.
    int tapsBefore = taps;
    ASSERT_TRUE(Press("Paddle_3_Button"));
    EXPECT_EQ(Label("CoinText"), "900");
    EXPECT_EQ(Label("Paddle_3_StatusText"), "Select");
    EXPECT_GT(taps, tapsBefore);
}

TEST_F(HomeFlowTest, AvatarMarkerFollowsTheChosenAvatar) {
    SignInAsGuest();
    ASSERT_TRUE(Press("AvatarButton"));
    EXPECT_TRUE(UiProbe::IsShown("Avatar_1_Selected"));
    ASSERT_TRUE(Press("Avatar_3_Button"));
    EXPECT_EQ(Profile().CurrentAvatar(), 3);
    EXPECT_TRUE(UiProbe::IsShown("Avatar_3_Selected"));
    EXPECT_FALSE(UiProbe::IsShown("Avatar_1_Selected"));
    ASSERT_TRUE(Press("Avatar_5_Button"));
    EXPECT_FALSE(UiProbe::IsShown("Avatar_3_Selected"));
    EXPECT_TRUE(UiProbe::IsShown("AvatarScreen"));  // a guest stays on the screen
    // Reads the stored text itself, which shows that the choice was saved when it was made, with
    // no logout or restart in between. The search expects no space after the colon.
    EXPECT_NE(Store().GetString("player_data").find("\"avatar\":5"), std::string::npos);
}

TEST_F(HomeFlowTest, SettingsSlidersStartAtHalfAndMoveOnlyTheirOwnChannel) {
    SignInAsGuest();
    // Has to exist before the settings screen opens, because the message is logged while the
    // screen is being shown.
    engine::LogCapture log;
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_TRUE(log.Contains("Cant Fetch"));
    EXPECT_EQ(Label("PlayerIdText"), "Player ID: " + std::to_string(Profile().GetPlayerID()));
    engine::GameObject* slider = UiProbe::Find("SoundSlider");
    ASSERT_NE(slider, nullptr);
    auto geometry = engine::ui::RectTransform::GeometryOf(slider->transform());
    // Picks a point at 80 percent of the slider's width and half its height, then converts it to
    // screen coordinates, which is what the pointer input takes. The volume should land near 0.8.
    glm::vec2 point = geometry.ToScreen(geometry.LocalAt({0.8f, 0.5f}));
    // Press and release carry the same pointer number and are one frame apart, so the interface
    // sees the pointer held down before it is lifted.
    engine::Input::InjectPointerDown(3, point);
    Frames(1);
    engine::Input::InjectPointerUp(3, point);
    Frames(1);
    // Asserted and not merely expected, since back() on an empty vector is undefined.
    ASSERT_FALSE(sound.empty());
    EXPECT_NEAR(sound.back(), 0.8f, 0.03f);
    EXPECT_TRUE(music.empty());
    EXPECT_TRUE(UiProbe::Press(*running, "ConnectFacebookButton"));
    // No Facebook to reach here: the player is told so, and closes the alert.
    ASSERT_TRUE(WaitShown("AlertPopUp"));
    // Gives the alert time to drop into place before its button is tapped, as the direct
    // UiProbe::Press does not wait.
    Frames(90);
    ASSERT_TRUE(UiProbe::Press(*running, "ConfirmButton"));

    // A player signed in with a provider cannot link Facebook again.
    ASSERT_TRUE(Press("BackButton"));
    // Changed while the settings screen is closed, so that reopening it shows the button's state
    // for the new login type. The tap below skips the fixture's waiting Press because a refusal is
    // the expected result.
    Profile().SetLoginType(LoginType::SocialLogin);
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_FALSE(UiProbe::Press(*running, "ConnectFacebookButton"));
}

TEST_F(HomeFlowTest, ComingBackToThePulsingHomeScreenDropsItsButtonsInAgain) {
    SignInAsGuest();
    // Two and a half seconds let the buttons land at height 0 and the pulsing begin.
    Frames(150);
    engine::GameObject* play = UiProbe::Find("NewGameButton");
    ASSERT_NE(play, nullptr);
    float restingY = play->transform().localPosition().y;
    EXPECT_FLOAT_EQ(restingY, 0.0f);
    ASSERT_TRUE(Press("SettingsButton"));
    // Leaving the screen parks the button at -1100 and puts its scale back to 1. Without the reset
    // it would come back at whatever size the pulse had reached.
    EXPECT_FLOAT_EQ(play->transform().localPosition().y, -1100.0f);
    EXPECT_EQ(play->transform().localScale(), glm::vec3(1.0f));
    ASSERT_TRUE(Press("BackButton"));
    // Read right after the press, while the button is still on its way from -1100. Sixty frames
    // later it must have arrived at 0 again.
    EXPECT_LT(play->transform().localPosition().y, -500.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(play->transform().localPosition().y, 0.0f);
}

// Logging out resets the login type and leaves the stored guest, so the next guest sign-in finds
// the same id. Deleting also removes the player and shop entries and opens one web page.
TEST_F(HomeFlowTest, GuestLogoutKeepsTheStoreAndDeletingTheGuestClearsIt) {
    SignInAsGuest();
    int id = Profile().GetPlayerID();
    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("LogoutButton"));
    EXPECT_TRUE(UiProbe::IsShown("LoginScreen"));
    EXPECT_FALSE(UiProbe::IsShown("Header"));
    EXPECT_EQ(Profile().GetLoginType(), LoginType::None);
    EXPECT_TRUE(Store().HasKey("player_data"));

    SignInAsGuest();
    EXPECT_EQ(Profile().GetPlayerID(), id);
    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("DeleteProfileButton"));
    EXPECT_EQ(Label("MessageText"), "Are you sure you want to delete account");
    ASSERT_TRUE(Press("YesButton"));
    EXPECT_FALSE(Store().HasKey("player_data"));
    EXPECT_FALSE(Store().HasKey("shop_data"));
    EXPECT_TRUE(UiProbe::IsShown("LoginScreen"));
    // The size is asserted before front() is read, which would be undefined on an empty list.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened.front().find("velbrook/account-deletion"), std::string::npos);
}

TEST_F(HomeFlowTest, ATrainingMatchReturnsToTheHomeScreenWithItsRewards) {
    SignInAsGuest();
    ASSERT_TRUE(Press("NewGameButton"));
    ASSERT_TRUE(Press("TrainingRoomButton"));
    ASSERT_TRUE(testing_support::RunUntil(*running, [] { return engine::Engine::Current().scenes().activeScene().buildIndex == 1; },
                                          120) >= 0);
    EXPECT_EQ(Profile().GetNetworkType(), NetworkType::Offline);
    EXPECT_EQ(Profile().GetGameType(), GameType::Singles);
    ASSERT_TRUE(WaitShown("NewGameButton", 200));
    EXPECT_FALSE(UiProbe::IsShown("SplashScreen"));
    EXPECT_EQ(Label("CoinText"), "1100");
    EXPECT_EQ(Profile().CurrentScore(), 150);
    EXPECT_TRUE(UiProbe::IsShown("Preview male_1"));
}

TEST_F(HomeFlowTest, RewardButtonWaitsForAVideoAndAWatchedVideoPaysItsCoins) {
    SignInAsGuest();
    EXPECT_FALSE(UiProbe::IsShown("RewardAdsButton"));
    // The button is absent at first because a video needs its configured second to become ready;
    // 300 frames leave five.
    ASSERT_TRUE(WaitShown("RewardAdsButton", 300));
    ASSERT_TRUE(Press("RewardAdsButton"));
    EXPECT_FALSE(UiProbe::IsShown("RewardAdsButton"));
    ASSERT_TRUE(Press("AdvertCloseButton"));
    // The 100 coins are paid once the advert is closed: 1000 + 100 = 1100.
    EXPECT_EQ(Label("CoinText"), "1100");
    EXPECT_EQ(Label("TitleText"), "Congratulations");
    EXPECT_EQ(Label("MessageText"), "You have received 100 free coins");
    ASSERT_TRUE(Press("ConfirmButton"));
    // Hidden for at least 30 seconds after the press, then offered again.
    Frames(60 * 25);
    EXPECT_FALSE(UiProbe::IsShown("RewardAdsButton"));
    EXPECT_TRUE(WaitShown("RewardAdsButton", 60 * 10));
}

TEST_F(HomeFlowTest, GuestLeaderboardIsOneRowAndAnswersFillOnlyTheirRows) {
    SignInAsGuest();
    Profile().SetCurrentScore(250);
    ASSERT_TRUE(Press("LeaderboardButton"));
    EXPECT_EQ(Label("LeaderboardRow_1"), "1");
    EXPECT_EQ(Label("NameText"), "Guest");
    EXPECT_EQ(Label("ScoreText"), "250");
    EXPECT_FALSE(UiProbe::IsShown("LeaderboardRow_2"));
    EXPECT_EQ(Label("MyRankText"), "Your Rank: 1");
    EXPECT_EQ(Label("MyScoreText"), "Score: 250");
    EXPECT_TRUE(UiProbe::IsShown("GuestLoginMessageText"));

    // A board of the backend: every row of an overlong answer, then only the rows of a shorter one.
    auto* screen = engine::FindObjectOfType<LeaderboardScreen>();
    ASSERT_NE(screen, nullptr);
    LeaderboardData many;
    // Nine users, ranked 1 to 9, with scores from 999 down to 991.
    for (int i = 1; i <= 9; ++i) many.users.push_back({i, "player " + std::to_string(i), 1000 - i});
    // Rank 42 is not among the nine rows, so seeing it in the label shows that the player's own
    // rank comes from myUser and not from a place in the list.
    many.myUser = LeaderboardUser{42, "me", 77};
    // Hands the answer to the screen directly, so filling the rows is tested without any network.
    screen->ShowAnswer(many);
    EXPECT_TRUE(UiProbe::IsShown("LeaderboardRow_6"));
    EXPECT_EQ(Label("MyRankText"), "Your Rank: 42");
    ASSERT_TRUE(Press("BackButton"));
    Profile().SetLoginType(LoginType::SocialLogin);  // no backend here: the board waits for an answer
    ASSERT_TRUE(Press("LeaderboardButton"));
    EXPECT_FALSE(UiProbe::IsShown("GuestLoginMessageText"));
    LeaderboardData few;
    few.users = {{1, "ann", 900}, {2, "bo", 800}, {3, "cy", 700}};
    // The same screen object showed nine users before, so row 4 must be hidden again and not keep
    // its old entry.
    screen->ShowAnswer(few);
    EXPECT_TRUE(UiProbe::IsShown("LeaderboardRow_3"));
    EXPECT_FALSE(UiProbe::IsShown("LeaderboardRow_4"));
}

TEST_F(HomeFlowTest, SignedInPlayersSeeTheBackendsBoardLogOutOnceAndDeleteThroughTheBackend) {
    // Gives this one body to whatever is asked. The leaderboard uses its data, while logout and
    // deletion merely need a successful answer.
    testing_support::TinyHttpServer server(
        200, R"({"status":true,"message":"ok","data":{"users":[{"userRank":1,"username":"ann","score":900},)"
             R"({"userRank":2,"username":"bo","score":800},{"userRank":3,"username":"cy","score":700}],)"
             R"("myUser":{"userRank":7,"username":"me","score":120}}})");
    // The address is set before Restart, so the engine built there starts out with it.
    engine::Configuration::Set("backend.dev_url", server.url("/velbrook/api/"));
    Restart();
    SignInAsGuest();
    Profile().SetLoginType(LoginType::SocialLogin);
    // Counts the requests whose text contains the endpoint's path; each comparison adds 1 or 0.
    // The server keeps its list across sign-ins, so the count covers the whole test so far.
    auto requestsFor = [&](const std::string& endpoint) {
        int count = 0;
        for (const std::string& request : server.requests()) count += request.find("/velbrook/api/" + endpoint) != std::string::npos;
        return count;
    };

    ASSERT_TRUE(Press("LeaderboardButton"));
    ASSERT_TRUE(WaitShownAfterAnswer("LeaderboardRow_3"));
    EXPECT_FALSE(UiProbe::IsShown("LeaderboardRow_4"));
    EXPECT_FALSE(UiProbe::IsShown("GuestLoginMessageText"));
    EXPECT_EQ(Label("MyRankText"), "Your Rank: 7");
    EXPECT_EQ(Label("MyScoreText"), "Score: 120");
    ASSERT_TRUE(Press("BackButton"));

    // Opens and closes the settings three times before the real logout. If each opening added
    // another handler to the button, the count below would be four and not one.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Press("SettingsButton"));
        ASSERT_TRUE(Press("BackButton"));
    }
    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("LogoutButton"));
    ASSERT_TRUE(WaitShownAfterAnswer("LoginScreen"));
    EXPECT_EQ(requestsFor("logout"), 1);
    EXPECT_EQ(Profile().GetLoginType(), LoginType::None);

    // The logout put the login type back to None, so the player has to be signed in again before
    // the deletion can go through the backend.
    SignInAsGuest();
    Profile().SetLoginType(LoginType::SocialLogin);
    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("DeleteProfileButton"));
    ASSERT_TRUE(Press("YesButton"));
    // Checked before waiting for the answer, so the page cannot depend on it. The count also shows
    // that the earlier logout opened no page.
    EXPECT_EQ(opened.size(), 1u);  // the page opens at once
    ASSERT_TRUE(WaitShownAfterAnswer("LoginScreen"));
    EXPECT_EQ(requestsFor("delete-profile"), 1);
    EXPECT_TRUE(Store().HasKey("player_data"));  // a signed-in deletion leaves the device's guest alone
}

}  // namespace
