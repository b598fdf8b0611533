#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screenkit/Screen.h"

// The three ways in: Facebook, guest and Sign in with Apple. The buttons fly into place and
// pulse while the screen is shown.
class LoginScreen : public CustomScreenNavigation::Screen {
public:
    engine::ui::Button* facebookLoginButton = nullptr;
    engine::ui::Button* guestLoginButton = nullptr;
    engine::ui::Button* appleSignInButton = nullptr;
    glm::vec3 facebookLoginButtonStartPosition{0.0f};
    glm::vec3 guestLoginButtonStartPosition{0.0f};
    glm::vec3 appleSignInButtonStartPosition{0.0f};
    // A line under the buttons on how a sign-in is going; emptied when the screen is hidden.
    engine::ui::Text* statusText = nullptr;

    void ShowStatus(const std::string& text);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
