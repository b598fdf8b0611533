#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The game's side of the Sign in with Apple library, speaking to the backend's Apple
// stand-in. Results wait until Update() delivers them, once per frame on the main thread.
class AppleSignInClient {
public:
    struct Credential {
        std::string user;
        std::vector<uint8_t> identityToken;  // UTF-8 bytes, as the library hands them over
        std::optional<std::string> givenName; // only on a user's first sign-in
        std::optional<std::string> email;
        std::vector<std::string> authorizedScopes;
        bool isAppleIdCredential = true;
    };

    static bool IsCurrentPlatformSupported() { return true; }

    void LoginWithAppleId(bool requestEmail, bool requestFullName, std::function<void(const Credential&)> onSuccess,
                          std::function<void(const std::string&)> onError);
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback);
    // Delivers the results that arrived since the last call.
    void Update();

private:
    // Shared with requests in flight, so a client that goes away before they end is not touched.
    using Queue = std::vector<std::function<void()>>;
    std::shared_ptr<Queue> incoming_ = std::make_shared<Queue>();
    std::function<void(const std::string&)> revoked_;
};
