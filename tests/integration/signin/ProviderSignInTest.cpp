/*
 * Runs the sign-in managers, profile, shop and API client inside an engine, against a backend
 * process started for each test. The tests start a request, then run the engine with RunUntil
 * until a callback or state shows the answer, because results arrive while it runs. After that
 * they compare the local profile with what the backend returns for `get-profile`. Handlers have to
 * be set before the call that triggers them, and the locals they capture by reference must still
 * exist when they run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BackendProcess.h"
#include "FrameDriver.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/WebPage.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/signin/AccountDeletion.h"
#include "game/services/rest/APIManager.h"
#include "game/services/shop/ShopManager.h"
#include "game/services/signin/AppleSignInManager.h"
#include "game/services/signin/FacebookClient.h"
#include "game/services/signin/FacebookManager.h"

namespace {

// A home scene's worth of sign-in parts against the real backend and its provider stand-ins.
class ProviderSignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The addresses come from the running backend and are set before the components that
        // depend on them are created.
        engine::Configuration::Set("backend.dev_url", backend.url() + "/velbrook/api/");
        engine::Configuration::Set("providers.url", backend.url() + "/providers");
        engine::Configuration::Set("signin.email_suffix", "@players.test");
        engine::Configuration::Set("apple.revoke_url", backend.url() + "/providers/apple/auth/revoke");
        // A fresh in-memory store for each test, so a player name kept by one is not found by the
        // next.
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        // The Facebook client is shared by the whole process and outlives the fixture, so it is
        // reset before each test.
        FacebookClient::Shared().Reset();
        // The game objects own these components; the fixture only keeps plain pointers to them.
        api = engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
        shop = engine::GameObject::Create("ShopManager")->AddComponent<ShopManager>();
        profile = PlayerProfile::Instance();
    }
    // Configuration is global, so this also drops the identities that single tests set.
    void TearDown() override { engine::Configuration::Clear(); }
    template <class Done> bool RunUntil(Done done) { return testing_support::RunUntilRealTime(engine, done) >= 0; }

    // Declared before the engine and so destroyed after it: the backend is still there while the
    // engine shuts down.
    testing_support::BackendProcess backend;
    engine::Engine engine;
    APIManager* api = nullptr;
    ShopManager* shop = nullptr;
    PlayerProfile* profile = nullptr;
};

TEST_F(ProviderSignInTest, FacebookSignInLoadsTheServerRecordAndShopAndPurchasesReachTheBackend) {
    engine::Configuration::Set("facebook.identity", "1234:Ann");
    auto* facebook = engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    bool home = false;
    facebook->showHomeScreen = [&] { home = true; };
    // FBLogin does nothing useful before this holds; the last test shows that case.
    ASSERT_TRUE(RunUntil([&] { return FacebookClient::Shared().IsInitialized(); }));

    facebook->FBLogin();
    ASSERT_TRUE(RunUntil([&] { return home; }));
    EXPECT_EQ(facebook->PlayerEmail, "1234@players.test");
    EXPECT_EQ(profile->LoginType, LoginType::SocialLogin);
    EXPECT_EQ(profile->playerData.fb_id, "1234");
    EXPECT_EQ(profile->GetPlayerName(), "Ann");
    EXPECT_EQ(profile->CurrentCoins(), 1000);
    EXPECT_FALSE(api->AccessToken.empty());
    // Awaited separately, since the home screen may show before the catalogue has arrived.
    ASSERT_TRUE(RunUntil([&] { return shop->GetCharacterCount() == 6; }));

    // Empty means no answer yet, which a plain bool could not tell from a refusal.
    std::optional<bool> bought;
    shop->PurchaseOrSelectCharacter("female_2", [&](bool ok) { bought = ok; });
    ASSERT_TRUE(RunUntil([&] { return bought.has_value(); }));
    EXPECT_EQ(bought, true);
    // The character costs 100: 1000 coins before, 900 after.
    EXPECT_EQ(profile->CurrentCoins(), 900);

    // The backend now holds the same coins and the purchase; buying again is refused there.
    std::optional<int> serverCoins;
    api->GetData("get-profile", nullptr, [&](const std::string& body) {
        serverCoins = engine::json::Read<SocialLoginResponse>(body)->data->user->coins;
    });
    ASSERT_TRUE(RunUntil([&] { return serverCoins.has_value(); }));
    EXPECT_EQ(serverCoins, 900);
    std::optional<bool> refused;
    // Goes to the API directly and not through the shop, so the refusal comes from the backend and
    // not from a local check of what is owned.
    api->PurchaseCharacter_Call("female_2", false, [&](const SocialLoginResponse& r) { refused = r.status; });
    ASSERT_TRUE(RunUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(refused, false);
}

TEST_F(ProviderSignInTest, SelectionAvatarLeaderboardAndLogoutReachTheBackend) {
    engine::Configuration::Set("facebook.identity", "5678:Dee");
    auto* facebook = engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    bool home = false;
    facebook->showHomeScreen = [&] { home = true; };
    ASSERT_TRUE(RunUntil([&] { return FacebookClient::Shared().IsInitialized(); }));
    facebook->FBLogin();
    // Both are needed: the purchase below looks up a catalogue that has to be loaded.
    ASSERT_TRUE(RunUntil([&] { return home && shop->GetCharacterCount() == 6; }));

    std::optional<bool> selected;
    shop->PurchaseOrSelectPaddle("paddle_1", [&](bool ok) { selected = ok; });
    ASSERT_TRUE(RunUntil([&] { return selected.has_value(); }));
    EXPECT_EQ(selected, true);
    bool avatarConfirmed = false;
    profile->onAvatarChangeConfirmed = [&] { avatarConfirmed = true; };
    profile->ChangeAvatar(5);
    // Waits for the confirmation, so the profile fetched below is read after the backend has taken
    // the avatar.
    ASSERT_TRUE(RunUntil([&] { return avatarConfirmed; }));
    EXPECT_EQ(profile->CurrentAvatar(), 5);

    std::optional<User> server;
    // The user is copied out, because the parsed response is gone once the callback returns.
    api->GetData("get-profile", nullptr, [&](const std::string& body) { server = *engine::json::Read<SocialLoginResponse>(body)->data->user; });
    ASSERT_TRUE(RunUntil([&] { return server.has_value(); }));
    EXPECT_EQ(server->avatar, 5);
    EXPECT_EQ(server->selected_paddle, "paddle_1");
    // Compared with the local balance and not a fixed number, so the test does not depend on the
    // paddle's price.
    EXPECT_EQ(server->coins, profile->CurrentCoins());

    std::optional<LeaderboardResponse> board;
    api->GetLeaderboard_Call([&](const LeaderboardResponse& r) { board = r; });
    ASSERT_TRUE(RunUntil([&] { return board.has_value(); }));
    // An assertion, since the next line dereferences both `data` and `myUser`.
    ASSERT_TRUE(board->status && board->data && board->data->myUser);
    EXPECT_EQ(board->data->myUser->username, "Dee");

    bool loggedOut = false;
    api->LogOut_Call([&] { loggedOut = true; });
    ASSERT_TRUE(RunUntil([&] { return loggedOut; }));
    std::optional<std::string> afterLogout;
    // The same request that worked above now has to be refused. The body is searched as text, so
    // the match depends on there being no space after the colon.
    api->GetData("get-profile", nullptr, [&](const std::string& body) { afterLogout = body; });
    ASSERT_TRUE(RunUntil([&] { return afterLogout.has_value(); }));
    EXPECT_NE(afterLogout->find("\"status\":false"), std::string::npos);
}

TEST_F(ProviderSignInTest, AppleNameComesOnlyWithTheFirstSignInAndIsKept) {
    auto* apple = engine::GameObject::Create("AppleSignInManager")->AddComponent<AppleSignInManager>();
    // A count and not a flag, because one handler serves three sign-ins and each wait needs to see
    // its own.
    int homes = 0;
    apple->showHomeScreen = [&] { ++homes; };

    // No colon, so no name is supplied and the profile falls back to "User".
    engine::Configuration::Set("apple.identity", "000111.nameless.0001");
    apple->LoginToApple();
    ASSERT_TRUE(RunUntil([&] { return homes == 1; }));
    EXPECT_EQ(profile->GetPlayerName(), "User");
    EXPECT_FALSE(apple->Token().empty());

    engine::Configuration::Set("apple.identity", "000222.named.0002:Bea");
    apple->LoginToApple();
    ASSERT_TRUE(RunUntil([&] { return homes == 2; }));
    EXPECT_EQ(profile->GetPlayerName(), "Bea");
    EXPECT_EQ(engine::SettingsStore::Default().GetString("iPhonePlayerName"), "Bea");

    // The stand-in no longer sends the name; the stored one is used.
    apple->LoginToApple();
    // The identity setting is unchanged, so this is the second sign-in of the same id. "Bea" can
    // now only come from what was kept after the first.
    ASSERT_TRUE(RunUntil([&] { return homes == 3; }));
    EXPECT_EQ(profile->GetPlayerName(), "Bea");
}

TEST_F(ProviderSignInTest, DeletingAnAppleAccountRemovesItOnTheBackendAndRevokesTheCredentials) {
    auto* apple = engine::GameObject::Create("AppleSignInManager")->AddComponent<AppleSignInManager>();
    bool home = false;
    apple->showHomeScreen = [&] { home = true; };
    engine::Configuration::Set("apple.identity", "000333.leaving.0003:Cy");
    apple->LoginToApple();
    ASSERT_TRUE(RunUntil([&] { return home; }));
    std::string opened;
    // Replaces the real opener, so the address is recorded and no browser starts. It has to be in
    // place before DeleteAccount is called.
    engine::WebPage::SetOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    // Created before the deletion starts, so that the response line awaited below is captured.
    engine::LogCapture log;
    AccountDeletion::DeleteAccount();
    // Checked without running the engine in between: the page has to be opened during the call
    // itself.
    EXPECT_NE(opened.find("/velbrook/account-deletion"), std::string::npos);
    // Two things end separately: the local sign-in is cleared, and a response is logged. Waiting
    // for both keeps the profile request below from overtaking the deletion.
    ASSERT_TRUE(RunUntil([&] { return profile->LoginType == LoginType::None && log.Contains("Response: "); }));
    EXPECT_FALSE(apple->signedInWithApple);

    std::optional<std::string> answer;
    api->GetData("get-profile", nullptr, [&](const std::string& body) { answer = body; });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_NE(answer->find("\"status\":false"), std::string::npos);  // the token went with the account
    // The opener refers to the local `opened`, so it is removed before that string goes out of
    // scope.
    engine::WebPage::SetOpener(nullptr);
}

TEST_F(ProviderSignInTest, FacebookBeforeInitialisationChangesNothing) {
    auto* facebook = engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    engine::LogCapture log;
    facebook->FBLogin();  // Start has not run its initialisation's answer yet
    // The text is matched letter for letter, so its spelling here has to follow the logged
    // message.
    EXPECT_TRUE(log.Contains("First you need to initilize the facebook."));
    // The early call must leave the profile signed out.
    EXPECT_EQ(profile->LoginType, LoginType::None);
}

}  // namespace
