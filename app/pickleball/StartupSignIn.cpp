#include "StartupSignIn.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/screenkit/Screen.h"
#include "game/screenkit/ScreenNavigationManager.h"
#include "game/services/rest/APIManager.h"
#include "game/services/signin/AppleSignInManager.h"
#include "game/services/signin/FacebookClient.h"

namespace {
// Real seconds, since headless frames run much faster than the backend answers.
constexpr double kGiveUpSeconds = 60.0;

bool LoginScreenShown() {
    HomeSceneManager* home = HomeSceneManager::Instance;
    if (!home || !home->HomeSceneUIManager_Instance) return false;
    auto* navigation = home->HomeSceneUIManager_Instance->ScreenNavigationManager();
    return navigation && navigation->CurrentScreen &&
           navigation->CurrentScreen == navigation->GetScreen(ScreensEnum::LoginScreen) &&
           navigation->CurrentScreen->gameObject().activeInHierarchy();
}
}  // namespace

bool StartupSignIn::SignedIn() const {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (method == "guest") return profile->GetLoginType() == LoginType::GuestLogin;
    bool hasToken = APIManager::Instance && !APIManager::Instance->AccessToken.empty();
    if (method == "apple") return hasToken && AppleSignInManager::Instance && AppleSignInManager::Instance->signedInWithApple;
    return hasToken && profile->GetLoginType() == LoginType::SocialLogin;
}

void StartupSignIn::Begin(const std::string& method, std::function<void()> then) {
    auto* signIn = engine::GameObject::Create("StartupSignIn")->AddComponent<StartupSignIn>();
    signIn->method = method;
    signIn->then = std::move(then);
}

void StartupSignIn::Awake() { engine::Engine::Current().DontDestroyOnLoad(&gameObject()); }

void StartupSignIn::Update() {
    if (std::chrono::steady_clock::now() - started_ > std::chrono::duration<double>(kGiveUpSeconds)) {
        engine::Log::Error("--login " + method + ": the sign-in did not complete; is the backend running?");
        failed = true;
        engine::Destroy(&gameObject());
        return;
    }
    if (pressed_) {
        if (!SignedIn()) return;
        if (then) then();
        engine::Destroy(&gameObject());
        return;
    }
    if (!LoginScreenShown()) return;
    HomeSceneManager* home = HomeSceneManager::Instance;
    if (method == "guest") {
        home->LoginWithGuest();
    } else if (method == "facebook") {
        if (!FacebookClient::Shared().IsInitialized()) return;
        home->LoginWithFacebook();
    } else if (method == "apple") {
        home->AppleSignin();
    }
    pressed_ = true;
}
