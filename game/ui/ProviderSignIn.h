#pragma once
#include <functional>

// The provider halves of the Facebook and Apple sign-ins, reached from the login screen.
// The provider managers set these when they are in the game; until then a press logs that
// the provider is unavailable and the login screen stays.
class ProviderSignIn {
public:
    static inline std::function<void()> facebookLogin;    // FacebookManager::FBLogin
    static inline std::function<void()> appleLogin;       // AppleSignInManager::LoginToApple
    static inline std::function<void()> facebookLinkAccount;  // FacebookManager::SocialLogin_LinkAccount

    static void Facebook();
    static void Apple();
    static void LinkFacebook();
};
