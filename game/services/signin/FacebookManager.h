#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/services/signin/FacebookClient.h"

struct SocialLoginResponse;

// Facebook on the home scene: start-up, sign-in, linking a guest, logout and sharing.
// A successful sign-in ends in the backend's "login" and the home screen.
class FacebookManager : public engine::Component {
public:
    std::string PlayerName;
    std::string PlayerID;
    std::string PlayerEmail;
    // Set by the home scene: shows the home screen after a sign-in.
    std::function<void()> showHomeScreen;

    void InitFB();
    void FBLogin();
    void SocialLogin_LinkAccount();
    void CallLogout();
    bool IsLoginOrInitialized() const;
    void FacebookSharefeed();
    static void SpentCoins(int coins, const std::string& item);

    // The fixed e-mail domain suffix (setting "signin.email_suffix").
    static std::string EmailSuffix();

protected:
    void Start() override { InitFB(); }

private:
    // Sign-in and linking are one flow; linking logs a little more and announces the avatar.
    void StartLogin(bool linking);
    void OnLoginResult(const FacebookClient::LoginResult& result, bool linking);
    void OnGraphResult(const FacebookClient::GraphResult& result, bool linking);
    static void OnLoginAnswer(const SocialLoginResponse& response, bool linking, FacebookManager* manager);
    engine::Task LogoutTask();
    static void ToggleLoadingPanel(bool value);
    // Tells the player why the sign-in stopped; the log has the details.
    static void AlertFailure(const std::string& message);
};
