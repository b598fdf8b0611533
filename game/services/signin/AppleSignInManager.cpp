/*
 * Runs Sign in with Apple from button press to loaded profile. LoginToApple creates the client if
 * needed and shows the loading panel; the client's result comes back through Update to
 * OnCredential or OnFailure. OnCredential passes the identity to the backend as a social login,
 * and OnLoginAnswer sets up the session, the profile and the shop. RefreshAppleSigninToken goes
 * through the same Apple step but ends in DeleteUserData_Call and a scene reload instead of a
 * login.
 */
#include "game/services/signin/AppleSignInManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/screenkit/PlayerAlerts.h"
#include "game/services/rest/APIManager.h"
#include "game/services/shop/ShopManager.h"
#include "game/services/signin/FacebookManager.h"

namespace {
const char* const kSignInFailed = "Sign in with Apple failed";
}

void AppleSignInManager::Awake() { engine::KeepFirstInstance(this, Instance); }
void AppleSignInManager::OnDestroy() { engine::ReleaseInstance(this, Instance); }

void AppleSignInManager::TakeLoadingPanel() {
    if (APIManager::Instance) loadingPanel = APIManager::Instance->loadingPanel;
}

void AppleSignInManager::SetPanel(bool value) {
    // The panel is looked up on each use and may be gone, in which case nothing is shown or
    // hidden.
    if (engine::GameObject* panel = loadingPanel.get()) panel->SetActive(value);
}

void AppleSignInManager::Initialize() {
    // Safe to repeat: an existing client is kept, together with any result still waiting in its
    // queue.
    if (client_ || !AppleSignInClient::IsCurrentPlatformSupported()) return;
    TakeLoadingPanel();
    client_ = std::make_unique<AppleSignInClient>();
    client_->SetCredentialsRevokedCallback(
        [](const std::string& text) { engine::Log::Info("Received revoked callback " + text); });
}

void AppleSignInManager::Update() {
    // Without this call each frame, no login result would ever leave the client's queue.
    if (client_) client_->Update();
}

void AppleSignInManager::LoginToApple() {
    // Fetched on every attempt, since Initialize takes the panel only when it creates the client.
    TakeLoadingPanel();
    if (!client_) Initialize();
    if (!client_) return;
    SetPanel(true);
    // The callbacks can hold a plain this because the manager owns the client and its Update is
    // what runs them.
    client_->LoginWithAppleId(
        true, true, [this](const AppleSignInClient::Credential& c) { OnCredential(c); },
        [this](const std::string& message) { OnFailure(message); });
}

void AppleSignInManager::OnFailure(const std::string& message) {
    engine::Log::Info("Sign-in with Apple error. Message: " + message);
    error_ = kFailed;
    SetPanel(false);
    PlayerAlerts::Show(kSignInFailed, "Apple could not sign you in. Check your connection and try again.");
}

void AppleSignInManager::OnCredential(const AppleSignInClient::Credential& credential) {
    if (!credential.isAppleIdCredential) {
        engine::Log::Info("Sign-in with Apple error. Message: appleIDCredential is null");
        error_ = kFailed;
        SetPanel(false);
        PlayerAlerts::Show(kSignInFailed, "Apple sent no Apple ID. Please try again.");
        return;
    }
    // The token arrives as bytes and is kept as text, the form in which it is given to the REST
    // client below.
    token_.assign(credential.identityToken.begin(), credential.identityToken.end());
    auto& store = engine::SettingsStore::Default();
    std::string name;
    if (credential.givenName && !credential.givenName->empty()) {
        name = *credential.givenName;
        // Stored at once because later sign-ins come without a name; they read it back here, or
        // use "User" if none was ever stored.
        store.SetString(kStoredNameKey, name);
    } else {
        name = store.GetString(kStoredNameKey, "User");
    }
    const std::string userID = credential.user;
    // Built from the user id, so it stays the same at each sign-in whether or not Apple shares an
    // email; credential.email is not used.
    const std::string email = userID + FacebookManager::EmailSuffix();
    if (APIManager* api = APIManager::Instance) {
        // Header name and token are set before the login request is made, so they are in place
        // when it starts.
        api->providerTokenHeader = "X-Apple-Identity-Token";
        api->providerToken = token_;
        api->SocialLogin_Call(name, userID, email, APILinks::SocialLoginPlatform::ios,
                              [this](const SocialLoginResponse& r) { OnLoginAnswer(r); },
                              RequestFailure::AlertTitled(kSignInFailed));
    } else {
        engine::Log::Error("Apple sign-in cannot reach the backend: the REST client is not in the scene");
    }
    SetPanel(false);
}

void AppleSignInManager::OnLoginAnswer(const SocialLoginResponse& response) {
    // All three are needed before anything changes; otherwise the player keeps the login type and
    // profile they had.
    if (!response.status || !response.data || !response.data->user) {
        RequestFailure::Refusal(APILinks::SOCIAL_LOGIN, response.message).Alert(kSignInFailed);
        return;
    }
    // Set before the shop and profile load, so the new session's token is already in place when
    // they do.
    if (APIManager::Instance) APIManager::Instance->AccessToken = response.data->access_token.value_or("");
    PlayerProfile* profile = PlayerProfile::Instance();
    // Must come before the shop's LoadData, which reads the login type to choose between the
    // stored guest catalogue and the backend's.
    profile->SetLoginType(LoginType::SocialLogin);
    profile->SetPlayerData(*response.data->user);
    signedInWithApple = true;
    if (showHomeScreen) showHomeScreen();
    if (ShopManager* shop = engine::FindObjectOfType<ShopManager>(true)) shop->LoadData();
    profile->LoadData();
}

// Signs in with Apple again and, once a credential arrives, calls DeleteUserData_Call; its answer
// triggers the reload of the first scene.
void AppleSignInManager::RefreshAppleSigninToken() {
    TakeLoadingPanel();
    if (!client_) Initialize();
    if (!client_) return;
    SetPanel(true);
    client_->LoginWithAppleId(
        true, true,
        [this](const AppleSignInClient::Credential& credential) {
            if (!credential.isAppleIdCredential) {
                engine::Log::Info("Sign-in with Apple error. Message: appleIDCredential is null");
                error_ = kFailed;
                SetPanel(false);
                return;
            }
            for (const std::string& scope : credential.authorizedScopes) engine::Log::Info("item_name " + scope);
            if (APIManager* api = APIManager::Instance) {
                api->DeleteUserData_Call(0, [this](const LeaderboardResponse&) {
                    // The hook is optional; with none set, the answer has no further effect here.
                    if (reloadFirstScene) reloadFirstScene();
                });
            }
            token_.assign(credential.identityToken.begin(), credential.identityToken.end());
            SetPanel(false);
        },
        [this](const std::string& message) { OnFailure(message); });
}

void AppleSignInManager::RevokeAppleCredentials() {
    if (!client_) Initialize();
    if (!client_) return;
    // Replaces the callback that Initialize installed, so from here on a revocation notice would
    // be logged with this text.
    client_->SetCredentialsRevokedCallback([](const std::string& text) { engine::Log::Info("revode string " + text); });
}
