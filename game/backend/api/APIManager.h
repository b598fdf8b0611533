#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"

namespace engine {
class GameObject;
}

// The game's client of its REST backend: POST and GET requests relative to one base
// address, with the signed-in player's bearer token and the shared loading panel.
class APIManager : public engine::Component {
public:
    using Handler = std::function<void(const std::string&)>;

    static inline APIManager* Instance = nullptr;

    bool IsLiveProject = false;
    std::string BaseURLForAPIs;
    std::string AccessToken;
    engine::GameObject* loadingPanel = nullptr;
    std::string clientId = "client_id";
    std::string clientSecret = "client_secret";
    std::string refreshToken = "refresh_token";
    // The sign-in provider's own proof, sent with "login" so the backend can check who signs in:
    // "X-Facebook-Access-Token" or "X-Apple-Identity-Token" with the provider's token.
    std::string providerTokenHeader;
    std::string providerToken;

    void ToggleLoadingPanel(bool value);
    // myData is the request's record as JSON, or nothing (sent as "null").
    void PostData(const std::optional<engine::json::Ordered>& myData, const std::string& api_url, Handler onFailed,
                  Handler onSuccess, bool showLoader);
    void GetData(const std::string& sufexURL, Handler onFailed, Handler onSuccess);
    void RevokeToken_Call();

    // Reads a response body into a record and hands it to the callback. A body that does not
    // fit the record reaches no callback; the error log names the endpoint instead.
    template <class T>
    static void ParseResponse(const std::string& json, std::function<void(const T&)> callback,
                              const std::string& endpoint = "");

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SendPost(const std::optional<engine::json::Ordered>& myData, const std::string& api_url, Handler onFailed,
                  Handler onSuccess, bool showLoader);
};

template <class T>
void APIManager::ParseResponse(const std::string& json, std::function<void(const T&)> callback, const std::string& endpoint) {
    auto record = engine::json::Read<T>(json);
    if (!record) {
        engine::Log::Error("the answer of \"" + endpoint + "\" is not the record it should be: " + json.substr(0, 200));
        return;
    }
    if (callback) callback(*record);
}
