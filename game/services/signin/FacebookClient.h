#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

// The game's side of the Facebook client library: initialisation, login with read
// permissions, Graph requests, app events, link sharing and logout. It speaks to the
// backend's Facebook stand-in; every callback arrives on the main thread.
class FacebookClient {
public:
    struct LoginResult {
        std::string error;       // empty when the login went through or was cancelled
        bool cancelled = false;
        std::string accessToken;
        std::string userId;
    };
    struct GraphResult {
        std::string error;
        engine::json::Ordered result;
        std::string rawResult;
    };
    struct ShareResult {
        std::string error;
        std::string rawResult;
    };

    static FacebookClient& Shared();

    bool IsInitialized() const { return initialized_; }
    bool IsInitializing() const { return initializing_; }
    bool IsLoggedIn() const { return !accessToken_.empty(); }
    const std::string& accessToken() const { return accessToken_; }

    // onHideUnity(shown) tells when the provider's own interface covers (false) or uncovers the game.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    void ActivateApp();
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> done);
    void API(const std::string& query, std::function<void(const GraphResult&)> done);
    void LogOut();
    void LogAppEvent(const std::string& name, float value, const std::map<std::string, std::string>& parameters);
    void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                   std::function<void(const ShareResult&)> done);

    // Drops the session, as a new start of the game would (for tests).
    void Reset();

private:
    std::string Url(const std::string& path) const;

    bool initialized_ = false;
    bool initializing_ = false;
    std::string accessToken_;
};
