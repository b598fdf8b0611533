#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "game/base/profile/IAvatarRequests.h"
#include "game/services/rest/APILinks.h"
#include "game/services/rest/LeaderboardRecords.h"
#include "game/services/rest/LoginRecords.h"
#include "game/services/rest/RequestFailure.h"
#include "game/services/rest/RequestRecords.h"
#include "game/services/rest/ResultOutbox.h"
#include "game/services/rest/ShopRecords.h"
#include "game/services/rest/TournamentRecords.h"

namespace engine {
class GameObject;
}

// The game's client of its REST backend: POST and GET requests relative to one base
// address, with the signed-in player's bearer token and the shared loading panel.
class APIManager : public engine::Component, public IAvatarRequests {
public:
    using Handler = std::function<void(const std::string&)>;
    using Failed = std::function<void(const RequestFailure&)>;

    static inline APIManager* Instance = nullptr;

    bool IsLiveProject = false;
    std::string BaseURLForAPIs;
    std::string AccessToken;
    engine::ObjectRef loadingPanel;
    std::string clientId = "client_id";
    std::string clientSecret = "client_secret";
    std::string refreshToken = "refresh_token";
    // The sign-in provider's own proof, sent with "login" so the backend can check who signs in:
    // "X-Facebook-Access-Token" or "X-Apple-Identity-Token" with the provider's token.
    std::string providerTokenHeader;
    std::string providerToken;
    // Every request fails after this long ("rest.timeout_seconds") or with a longer answer
    // ("rest.max_answer_bytes").
    double timeoutSeconds = 10.0;
    size_t maxAnswerBytes = 4 * 1024 * 1024;
    // Results the backend has not answered are sent again this often while their player is
    // signed in ("rest.outbox_retry_seconds").
    double outboxRetrySeconds = 30.0;

    void ToggleLoadingPanel(bool value);
    // myData is the request's record as JSON, or nothing (sent as "null").
    void PostData(const std::optional<engine::json::Ordered>& myData, const std::string& api_url, Handler onFailed,
                  Handler onSuccess, bool showLoader);
    void GetData(const std::string& sufexURL, Handler onFailed, Handler onSuccess);
    void RevokeToken_Call();

    template <class T> using Callback = std::function<void(const T&)>;

    // A signed-in player's match totals and tournament count go through the outbox: kept
    // until the backend answers, sent in order, only with that player's token.
    void ReportScoreAndCoins(int playerId, int score, int coins);
    void ReportTournamentCount(int playerId, int count);
    // Absent on a second copy of the client, which removes itself.
    ResultOutbox* outbox() { return outbox_.get(); }

    // One operation per endpoint. Each builds its body, sends it and, when an answer
    // arrives, hands the parsed record to the callback whatever its status. A request that
    // brings no record (no connection, time-out, error status, unreadable answer) writes a
    // log line and goes to onFailed, for those whose player waits for it.
    void SocialLogin_Call(const std::string& playerName, const std::string& playerID, const std::string& playerEmail,
                          APILinks::SocialLoginPlatform platform, Callback<SocialLoginResponse> callback, Failed onFailed = nullptr);
    void UpdateCoins_Call(int coins, bool showLoader, Callback<SocialLoginResponse> callback);
    void UpdateScoreAndCoins_Call(int score, int coins, bool showLoader, Callback<SocialLoginResponse> callback);
    void UpdateTournamentCountCall(int count, bool showLoader, Callback<TournamentCountData> callback);
    void GetLeaderboard_Call(Callback<LeaderboardResponse> callback, Failed onFailed = nullptr);
    void GetShop_Call(Callback<ShopResponse> callback, Failed onFailed = nullptr);
    void PurchaseCharacter_Call(const std::string& shortCode, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed = nullptr);
    void SelectCharacter_Call(const std::string& shortCode, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed = nullptr);
    void UpdateAvatar_Call(int avatar, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed = nullptr);
    void RequestAvatarChange(int avatarId, Done done) override;
    void PurchaseOutfit_Call(const std::string& character_shortcode, const std::string& outfit_shortcode, bool showLoader,
                             Callback<SocialLoginResponse> callback, Failed onFailed = nullptr);
    void SelectOutfit_Call(const std::string& character_shortcode, const std::string& outfit_shortcode, bool showLoader,
                           Callback<SocialLoginResponse> callback, Failed onFailed = nullptr);
    void PurchasePaddle_Call(const std::string& paddle_shortcode, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed = nullptr);
    void SelectPaddle_Call(const std::string& paddle_shortcode, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed = nullptr);
    void DeleteUserData_Call(int playerID, Callback<LeaderboardResponse> callback, Failed onFailed = nullptr);
    void GetTournamentID_Call(int playerID, const std::string& playerName, const std::string& playerAvatar,
                              Callback<TournamentGame::TournamentRoot> callback, Failed onFailed = nullptr);
    void LogOut_Call(std::function<void()> callback, Failed onFailed = nullptr);

    // Reads a response body into a record and hands it to the callback. A body that does not
    // fit the record reaches no callback; the error log names the endpoint instead, and the
    // result is false.
    template <class T>
    static bool ParseResponse(const std::string& json, std::function<void(const T&)> callback,
                              const std::string& endpoint = "");

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Finished = std::function<void(const engine::net::HttpResponse&)>;

    template <class T>
    void PostRecord(const std::string& endpoint, const engine::json::Ordered& body, bool showLoader,
                    const std::string& successPrefix, const std::string& failurePrefix, Callback<T> callback,
                    Failed onFailed);
    template <class T>
    void GetRecord(const std::string& endpoint, const std::string& successPrefix, const std::string& failurePrefix,
                   Callback<T> callback, Failed onFailed);
    engine::net::HttpRequest Request(const std::string& method, const std::string& endpoint) const;
    // Both log the request once and its answer once, under answerLine, cut to an excerpt.
    void SendPost(const std::optional<engine::json::Ordered>& myData, const std::string& api_url, bool showLoader,
                  const std::string& answerLine, Finished finished);
    void SendGet(const std::string& sufexURL, const std::string& answerLine, Finished finished);

    std::optional<int> SignedInPlayer() const;
    void SendOutboxEntry(const OutboxEntry& entry, ResultOutbox::Done done);
    // A purchase is judged against the coins the backend holds, so the results before it go first.
    void AfterWaitingResults(const std::string& endpoint, const Failed& onFailed, std::function<void()> send);

    std::unique_ptr<ResultOutbox> outbox_;
    double nextOutboxRound_ = 0.0;
};

template <class T>
bool APIManager::ParseResponse(const std::string& json, std::function<void(const T&)> callback, const std::string& endpoint) {
    auto record = engine::json::Read<T>(json);
    if (!record) {
        engine::Log::Error("the answer of \"" + endpoint + "\" is not the record it should be: " + json.substr(0, 200));
        return false;
    }
    if (callback) callback(*record);
    return true;
}
