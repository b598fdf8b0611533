#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/services/signin/AppleSignInClient.h"

struct SocialLoginResponse;
namespace engine {
class GameObject;
}

// Sign in with Apple: one instance for the whole run. A successful sign-in ends in the
// backend's "login" and the home screen.
class AppleSignInManager : public engine::Component {
public:
    static inline AppleSignInManager* Instance = nullptr;

    const std::string& Token() const { return token_; }
    const std::string& Error() const { return error_; }
    engine::ObjectRef loadingPanel;
    // Set by the home scene when it loads: shows the home screen after a sign-in.
    std::function<void()> showHomeScreen;
    // Set by the home scene: reloads the first scene after a re-authenticated deletion.
    std::function<void()> reloadFirstScene;
    // True after an Apple sign-in reached the backend, until another sign-in.
    bool signedInWithApple = false;

    void Initialize();
    void LoginToApple();
    void RefreshAppleSigninToken();
    void RevokeAppleCredentials();

    static inline const char* kFailed = "Retrieving Apple Id Token failed.";
    // Apple sends the given name only at the first sign-in; the game keeps it here.
    static inline const char* kStoredNameKey = "iPhonePlayerName";

protected:
    void Awake() override;
    void Start() override { Initialize(); }
    void Update() override;
    void OnDestroy() override;

private:
    void TakeLoadingPanel();
    void SetPanel(bool value);
    void OnCredential(const AppleSignInClient::Credential& credential);
    void OnFailure(const std::string& message);
    void OnLoginAnswer(const SocialLoginResponse& response);

    std::unique_ptr<AppleSignInClient> client_;
    std::string token_;
    std::string error_;
};
