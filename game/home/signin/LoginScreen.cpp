/*
 * Connects the three sign-in buttons to the home scene manager and animates them while the screen
 * is shown. Enabling records where each button rests before the tweens move it; disabling cancels
 * the tweens and puts place and scale back, so the next enable starts from the same layout. A
 * button that is not set is skipped throughout.
 */
#include "game/home/signin/LoginScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/screenkit/MenuSound.h"

namespace {
void Wire(engine::ui::Button* button, void (HomeSceneManager::*signIn)()) {
    if (!button) return;
    button->onClick.AddListener([signIn] {
        // The manager is looked up at the tap, not when the button is wired; without one the tap
        // only plays the sound.
        if (HomeSceneManager::Instance) (HomeSceneManager::Instance->*signIn)();
        MenuSound::PlayButtonTap();
    });
}
}  // namespace

void LoginScreen::Start() {
    Wire(facebookLoginButton, &HomeSceneManager::LoginWithFacebook);
    Wire(guestLoginButton, &HomeSceneManager::LoginWithGuest);
    Wire(appleSignInButton, &HomeSceneManager::AppleSignin);
}

void LoginScreen::ShowStatus(const std::string& text) {
    if (statusText) statusText->text = text;
}

void LoginScreen::OnEnable() {
    using engine::ui::Tween;
    if (facebookLoginButton) facebookLoginButtonStartPosition = facebookLoginButton->transform().localPosition();
    if (guestLoginButton) guestLoginButtonStartPosition = guestLoginButton->transform().localPosition();
    if (appleSignInButton) appleSignInButtonStartPosition = appleSignInButton->transform().localPosition();
    if (appleSignInButton) Tween::MoveLocalY(appleSignInButton->gameObject(), 200.0f, 0.75f);
    if (facebookLoginButton) Tween::MoveLocalX(facebookLoginButton->gameObject(), 0.0f, 0.75f);
    if (guestLoginButton) Tween::MoveLocalY(guestLoginButton->gameObject(), -200.0f, 0.75f);
    for (engine::ui::Button* button : {appleSignInButton, facebookLoginButton, guestLoginButton}) {
        // The 0.75 s delay equals the length of the moves, so the pulse begins as the button
        // arrives.
        if (button) Tween::Scale(button->gameObject(), glm::vec3(1.05f), 1.0f).SetDelay(0.75f).SetLoopPingPong(-1);
    }
}

void LoginScreen::OnDisable() {
    if (gameObject().destroyed()) return;  // torn down with its scene: nothing to put back
    ShowStatus("");
    for (engine::ui::Button* button : {appleSignInButton, facebookLoginButton, guestLoginButton}) {
        if (!button) continue;
        // Cancel first: a tween still running could overwrite the scale and position restored
        // here.
        engine::ui::Tween::Cancel(button->gameObject());
        button->transform().SetLocalScale(glm::vec3(1.0f));
    }
    if (facebookLoginButton) facebookLoginButton->transform().SetLocalPosition(facebookLoginButtonStartPosition);
    if (guestLoginButton) guestLoginButton->transform().SetLocalPosition(guestLoginButtonStartPosition);
    if (appleSignInButton) appleSignInButton->transform().SetLocalPosition(appleSignInButtonStartPosition);
}
