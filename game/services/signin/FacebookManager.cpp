/*
 * Runs Facebook sign-in as a chain of callbacks: StartLogin obtains a token, OnLoginResult asks
 * for the profile, OnGraphResult passes both to the backend, and OnLoginAnswer installs the
 * returned account. The linking flag travels through the whole chain. The provider session sits in
 * the shared FacebookClient and so outlives this component, which is why callbacks hold weak
 * references or capture nothing. The loading panel goes up when login starts and comes down before
 * the backend is called.
 */
#include "game/services/signin/FacebookManager.h"

#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/screenkit/PlayerAlerts.h"
#include "game/services/rest/APIManager.h"
#include "game/services/shop/ShopManager.h"
#include "game/services/signin/AppleSignInManager.h"

namespace {
FacebookClient& Facebook() { return FacebookClient::Shared(); }

const char* const kSignInFailed = "Facebook sign-in failed";

// A missing key or a value that is not a string gives an empty string, so an incomplete profile
// does not throw.
std::string TextOf(const engine::json::Ordered& result, const char* key) {
    auto it = result.find(key);
    return it != result.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::string FacebookManager::EmailSuffix() {
    return engine::Configuration::Get("signin.email_suffix", "@players.velbrook.invalid");
}

void FacebookManager::ToggleLoadingPanel(bool value) {
    if (APIManager::Instance) APIManager::Instance->ToggleLoadingPanel(value);
}

void FacebookManager::InitFB() {
    ToggleLoadingPanel(true);
    // The shared client stays initialized across scene changes, so a later home scene takes this
    // branch. No callback will follow, so the panel has to be lowered here.
    if (Facebook().IsInitialized()) {
        Facebook().ActivateApp();
        ToggleLoadingPanel(false);
        return;
    }
    // Neither callback captures the component, so both may run after the scene that started them
    // has gone.
    Facebook().Init(
        [] {
            if (Facebook().IsInitialized()) Facebook().ActivateApp();
            else engine::Log::Info("Couldn't initialize");
            ToggleLoadingPanel(false);
        },
        [](bool shown) {
            engine::Time::SetTimeScale(shown ? 1.0f : 0.0f);
            ToggleLoadingPanel(false);
        });
}

void FacebookManager::AlertFailure(const std::string& message) { PlayerAlerts::Show(kSignInFailed, message); }

void FacebookManager::FBLogin() { StartLogin(false); }

void FacebookManager::SocialLogin_LinkAccount() { StartLogin(true); }

// A tap before initialization is refused even if the retry below succeeds a moment later; the
// player has to tap again.
void FacebookManager::StartLogin(bool linking) {
    if (!Facebook().IsInitialized()) {
        engine::Log::Info("First you need to initilize the facebook.");
        // Facebook could not be reached when the scene started: try again, so the next tap may work.
        if (!Facebook().IsInitializing()) {
            // Started only when no initialization is under way, so repeated taps do not pile up
            // requests. The panel was not raised on this path, so the callback has none to lower.
            Facebook().Init([] { if (Facebook().IsInitialized()) Facebook().ActivateApp(); }, nullptr);
        }
        AlertFailure("Facebook is not ready yet. Check your connection and try again.");
        return;
    }
    ToggleLoadingPanel(true);
    // The answer may arrive after a scene change. The weak reference then yields null and the flow
    // ends without touching the destroyed component.
    Facebook().LogInWithReadPermissions({"public_profile"}, [self = engine::WeakRef<FacebookManager>(this), linking](const FacebookClient::LoginResult& r) {
        if (FacebookManager* manager = self.get()) manager->OnLoginResult(r, linking);
    });
}

void FacebookManager::OnLoginResult(const FacebookClient::LoginResult& result, bool linking) {
    if (!result.error.empty()) {
        engine::Log::Info(result.error);
        ToggleLoadingPanel(false);
        AlertFailure("Facebook could not sign you in. Check your connection and try again.");
        return;
    }
    // No error and still no token, as after a cancelled first login. The flow ends with a log
    // entry but no alert, unlike the failures that the player is told about.
    if (!Facebook().IsLoggedIn()) {
        engine::Log::Info("Facebook is not Logged in!");
        if (linking) engine::Log::Info("Facebook is not loggedin");
        ToggleLoadingPanel(false);
        return;
    }
    engine::Log::Info("Facebook is Login!");
    // Only the id and the name are requested, which is why OnGraphResult has to build the e-mail
    // itself.
    Facebook().API("/me?fields=id,name", [self = engine::WeakRef<FacebookManager>(this), linking](const FacebookClient::GraphResult& r) {
        if (FacebookManager* manager = self.get()) manager->OnGraphResult(r, linking);
    });
}

void FacebookManager::OnGraphResult(const FacebookClient::GraphResult& result, bool linking) {
    if (!result.error.empty()) {
        engine::Log::Info(result.error);
        ToggleLoadingPanel(false);
        AlertFailure("Your Facebook profile could not be read. Please try again.");
        return;
    }
    PlayerName = TextOf(result.result, "name");
    PlayerID = TextOf(result.result, "id");
    // An id of 42 becomes "42" followed by the configured suffix, so the same Facebook account
    // yields the same e-mail as long as that setting is unchanged.
    PlayerEmail = PlayerID + EmailSuffix();
    if (linking) engine::Log::Info(PlayerName + " " + PlayerID);
    ToggleLoadingPanel(false);
    APIManager* api = APIManager::Instance;
    if (!api) {
        engine::Log::Error("Facebook sign-in cannot reach the backend: the REST client is not in the scene");
        return;
    }
    // The header name and the token are filled in before SocialLogin_Call, so they belong to this
    // login when the request starts.
    api->providerTokenHeader = "X-Facebook-Access-Token";
    api->providerToken = Facebook().accessToken();
    api->SocialLogin_Call(PlayerName, PlayerID, PlayerEmail, APILinks::SocialLoginPlatform::facebook,
                          [self = engine::WeakRef<FacebookManager>(this), linking](const SocialLoginResponse& r) {
                              OnLoginAnswer(r, linking, self.get());
                          },
                          RequestFailure::AlertTitled(kSignInFailed));
}

// The sign-in counts even when the home scene that started it is gone; only its screen change needs it.
void FacebookManager::OnLoginAnswer(const SocialLoginResponse& response, bool linking, FacebookManager* manager) {
    // A positive status alone is not enough: the code below dereferences data and user, so an
    // answer lacking either is treated as a refusal.
    if (!response.status || !response.data || !response.data->user) {
        RequestFailure::Refusal(APILinks::SOCIAL_LOGIN, response.message).Alert(kSignInFailed);
        return;
    }
    // The token, player data and login type are replaced before the shop and the profile load, so
    // that loading starts with the new account in place. An absent token becomes empty rather than
    // leaving the previous account's behind.
    if (APIManager::Instance) APIManager::Instance->AccessToken = response.data->access_token.value_or("");
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetPlayerData(*response.data->user);
    profile->SetLoginType(LoginType::SocialLogin);
    // This sign-in replaces an earlier Apple one, so the flag must not keep describing the account
    // as Apple's.
    if (AppleSignInManager::Instance) AppleSignInManager::Instance->signedInWithApple = false;
    if (ShopManager* shop = engine::FindObjectOfType<ShopManager>(true)) shop->LoadData();
    profile->LoadData();
    if (linking) profile->onPlayerAvtarUpdated.Raise();
    if (manager && manager->showHomeScreen) manager->showHomeScreen();
}

void FacebookManager::CallLogout() { StartTask(LogoutTask()); }

engine::Task FacebookManager::LogoutTask() {
    if (!Facebook().IsInitialized()) {
        engine::Log::Info("First you need to initilize the facebook.");
        co_return;
    }
    Facebook().LogOut();
    // LogOut clears the token at once, so this loop normally ends without waiting. If a token were
    // still present, yielding a frame per check would keep the main thread running.
    while (Facebook().IsLoggedIn()) {
        engine::Log::Info("Logging Out");
        co_await engine::NextFrame{};
    }
    engine::Log::Info("Logout Successful");
}

// Goes by the token alone: a client that is initialized but not logged in gives false.
bool FacebookManager::IsLoginOrInitialized() const { return Facebook().IsLoggedIn(); }

void FacebookManager::FacebookSharefeed() {
    Facebook().ShareLink(engine::Configuration::Get("facebook.share_link", "https://127.0.0.1:8080/"),
                         engine::Configuration::Get("facebook.share_title", "Pickleball"),
                         engine::Configuration::Get("facebook.share_description", "Come and play pickleball with me."),
                         [](const FacebookClient::ShareResult& r) {
                             engine::Log::Info("ShareCallback");
                             SpentCoins(2, "sharelink");
                             engine::Log::Info(r.error.empty() ? r.rawResult : r.error);
                         });
}

// Only records an app event with the amount as its value, 2 becoming 2.0; no balance is changed
// here.
void FacebookManager::SpentCoins(int coins, const std::string& item) {
    Facebook().LogAppEvent("fb_mobile_spent_credits", static_cast<float>(coins), {{"fb_content_id", item}});
}
