/*
 * Drives the home scene's sign-in from a component that outlives scene loads. Update waits for the
 * login screen and calls Attempt, then polls SignedIn until the attempt succeeds, an alert reports
 * a failure or time runs out. AttemptFailed sets the pause before the next try. pressed_ is true
 * while an attempt awaits its outcome and decides which half of Update runs.
 */
#include "StartupSignIn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/signin/LoginScreen.h"
#include "game/screenkit/AlertPopUp.h"
#include "game/screenkit/PlayerAlerts.h"
#include "game/screenkit/Screen.h"
#include "game/screenkit/ScreenNavigationManager.h"
#include "game/services/rest/APIManager.h"
#include "game/services/signin/AppleSignInManager.h"
#include "game/services/signin/FacebookClient.h"
#include "game/services/signin/FacebookManager.h"

namespace {
// Real seconds, since headless frames run much faster than the backend answers.
constexpr double kGiveUpSeconds = 60.0;
// An attempt that neither signs in nor fails in this time counts as failed.
constexpr double kAttemptSeconds = 40.0;
constexpr double kFirstPauseSeconds = 1.0;
constexpr double kLongestPauseSeconds = 8.0;

HomeSceneUIManager* Ui() {
    HomeSceneManager* home = HomeSceneManager::Instance;
    return home ? home->HomeSceneUIManager_Instance : nullptr;
}

// Null unless the login screen is both the navigation's current screen and active in the
// hierarchy.
LoginScreen* ShownLoginScreen() {
    HomeSceneUIManager* ui = Ui();
    auto* navigation = ui ? ui->ScreenNavigationManager() : nullptr;
    if (!navigation || !navigation->CurrentScreen || navigation->CurrentScreen != navigation->GetScreen(ScreensEnum::LoginScreen) ||
        !navigation->CurrentScreen->gameObject().activeInHierarchy())
        return nullptr;
    return dynamic_cast<LoginScreen*>(navigation->CurrentScreen);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

bool StartupSignIn::SignedIn() const {
    PlayerProfile* profile = PlayerProfile::Instance();
    // A guest needs no access token; the other two methods count as signed in only once the API
    // manager holds one.
    if (method == "guest") return profile->GetLoginType() == LoginType::GuestLogin;
    bool hasToken = APIManager::Instance && !APIManager::Instance->AccessToken.empty();
    if (method == "apple") return hasToken && AppleSignInManager::Instance && AppleSignInManager::Instance->signedInWithApple;
    return hasToken && profile->GetLoginType() == LoginType::SocialLogin;
}

std::string StartupSignIn::Provider() const {
    if (method == "facebook") return "Facebook";
    if (method == "apple") return "Apple";
    return "a guest";
}

void StartupSignIn::Begin(const std::string& method, std::function<void()> then) {
    auto* signIn = engine::GameObject::Create("StartupSignIn")->AddComponent<StartupSignIn>();
    signIn->method = method;
    signIn->then = std::move(then);
}

void StartupSignIn::Awake() {
    engine::Engine::Current().DontDestroyOnLoad(&gameObject());
    alertHandler_ = PlayerAlerts::onShown.Add([this](const std::string&, const std::string& message) {
        // Alerts outside an attempt are ignored. The first one clears pressed_, so a second alert
        // cannot count the same attempt twice.
        if (pressed_) AttemptFailed(message);
    });
}

// The handler captures this, so it must not outlive the component.
void StartupSignIn::OnDestroy() { PlayerAlerts::onShown.Remove(alertHandler_); }

void StartupSignIn::ShowStatus(const std::string& text) const {
    if (LoginScreen* screen = ShownLoginScreen()) screen->ShowStatus(text);
}

void StartupSignIn::CloseAlert() const {
    HomeSceneUIManager* ui = Ui();
    if (ui && ui->AlertPopUp && ui->AlertPopUp->gameObject().activeSelf()) ui->AlertPopUp->HidePopup();
}

void StartupSignIn::AttemptFailed(const std::string& why) {
    pressed_ = false;
    initializing_ = false;
    // The pause doubles with each failure up to the cap: 1, 2, 4, 8, then 8 s again. attempts_
    // must already count the failed attempt, or the first pause would be half a second.
    const double pause = std::min(kLongestPauseSeconds, kFirstPauseSeconds * std::pow(2.0, attempts_ - 1));
    nextAttempt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pause));
    const std::string again = "trying again in " + std::to_string(static_cast<int>(std::lround(pause))) + " s";
    engine::Log::Warning("--login " + method + ": attempt " + std::to_string(attempts_) + " failed (" + why + "); " + again);
    ShowStatus("Attempt " + std::to_string(attempts_) + " failed: " + why + " Signing in again in " +
               std::to_string(static_cast<int>(std::lround(pause))) + " s.");
}

void StartupSignIn::Attempt() {
    // Not checked for null: Update calls this only when ShownLoginScreen found a screen, which it
    // reaches through this same instance.
    HomeSceneManager* home = HomeSceneManager::Instance;
    if (method == "facebook" && !FacebookClient::Shared().IsInitialized()) {
        // Facebook could not be reached when the scene started: initialise it again first.
        if (FacebookClient::Shared().IsInitializing()) return;
        // Reached with the flag set, Facebook has finished initialising without success. That
        // counts as an attempt, and AttemptFailed clears the flag so that the next try calls
        // InitFB again.
        if (initializing_) {
            ++attempts_;
            AttemptFailed("Facebook could not be reached.");
            return;
        }
        initializing_ = true;
        ShowStatus("Connecting to Facebook...");
        if (home->FacebookManager_Instance) home->FacebookManager_Instance->InitFB();
        return;
    }
    initializing_ = false;
    ++attempts_;
    CloseAlert();
    ShowStatus("Signing in with " + Provider() + "... (attempt " + std::to_string(attempts_) + ")");
    // Set before the login call, so that an alert raised inside that call already counts against
    // this attempt.
    pressed_ = true;
    attemptStarted_ = Clock::now();
    if (method == "guest") home->LoginWithGuest();
    else if (method == "facebook") home->LoginWithFacebook();
    else if (method == "apple") home->AppleSignin();
}

void StartupSignIn::Update() {
    // The limit runs from the component's creation, so waiting for the login screen and the pauses
    // use it up too. An attempt begun at 30 s is cut off at 60 s, before its own 40 s are over.
    if (SecondsSince(started_) > kGiveUpSeconds) {
        engine::Log::Error("--login " + method + ": the sign-in did not complete; is the backend running?");
        ShowStatus("Could not sign in with " + Provider() + ". Check the connection and the backend, then try again.");
        failed = true;
        engine::Destroy(&gameObject());
        return;
    }
    if (pressed_) {
        if (SignedIn()) {
            if (then) then();
            engine::Destroy(&gameObject());
        } else if (SecondsSince(attemptStarted_) > kAttemptSeconds) {
            AttemptFailed("no answer");
        }
        return;
    }
    // Between attempts, nothing is pressed until the login screen is up and the pause has passed.
    if (!ShownLoginScreen() || Clock::now() < nextAttempt_) return;
    Attempt();
}
