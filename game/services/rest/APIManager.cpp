/*
 * Builds and sends the backend's HTTP requests and drives the loading panel around them. Awake has
 * to run first, since it claims the single instance, reads the configuration and attaches the
 * shared HttpClient to the engine. PostData and GetData reduce a response to two string handlers
 * on top of SendPost and SendGet, which take address and limits from Request. An answer can arrive
 * after the component is gone, so the panel is reached through a WeakRef. RevokeToken_Call stands
 * apart, with its own address and no bearer token.
 */
#include "game/services/rest/APIManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/WeakRef.h"
#include "engine/net/http/HttpClient.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/rest/APILinks.h"
#include "game/services/rest/LogExcerpt.h"

namespace {
// Encodes one form value: a space becomes +, and bytes outside letters, digits and - _ . ~ become
// % with two hex digits. "a b&c" gives "a+b%26c".
std::string FormEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // unsigned char matters for bytes above 127: a negative value is undefined for std::isalnum
    // and would index before the start of hex. Byte 0xC3 gives "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}
}  // namespace

void APIManager::Awake() {
    // A second copy has to stop here, or it would take over avatarRequests from the instance in
    // use.
    if (!engine::KeepFirstInstance(this, Instance)) return;
    PlayerProfile::avatarRequests = this;
    // The member's present value is passed as the fallback, here and for the keys below. The flag
    // is read before BaseURLForAPIs because it chooses the address.
    IsLiveProject = engine::Configuration::GetBool("backend.live", IsLiveProject);
    BaseURLForAPIs = IsLiveProject ? APILinks::BASE_URL_APIs_LIVE() : APILinks::BASE_URL_APIs_DEV();
    clientId = engine::Configuration::Get("apple.client_id", clientId);
    clientSecret = engine::Configuration::Get("apple.client_secret", clientSecret);
    refreshToken = engine::Configuration::Get("apple.refresh_token", refreshToken);
    timeoutSeconds = engine::Configuration::GetNumber("rest.timeout_seconds", timeoutSeconds, 0.1, 600.0);
    maxAnswerBytes = static_cast<size_t>(engine::Configuration::GetNumber("rest.max_answer_bytes", static_cast<double>(maxAnswerBytes), 1024.0, 268435456.0));
    engine::net::HttpClient::Shared().AttachTo(engine::Engine::Current());
}

void APIManager::OnDestroy() {
    // Cleared only if it still points here, so destroying a duplicate does not disconnect the
    // working instance. Leaving it set would give PlayerProfile a dangling pointer.
    if (PlayerProfile::avatarRequests == this) PlayerProfile::avatarRequests = nullptr;
    engine::ReleaseInstance(this, Instance);
}

void APIManager::ToggleLoadingPanel(bool value) {
    if (engine::GameObject* panel = loadingPanel.get()) panel->SetActive(value);
}

engine::net::HttpRequest APIManager::Request(const std::string& method, const std::string& endpoint) const {
    engine::net::HttpRequest request;
    request.method = method;
    request.url = BaseURLForAPIs + endpoint;
    // At least a millisecond: 0 would mean the transport's default.
    request.timeoutMilliseconds = std::max(1L, static_cast<long>(timeoutSeconds * 1000.0));
    request.maxResponseBytes = std::max<size_t>(1, maxAnswerBytes);
    return request;
}

void APIManager::PostData(const std::optional<engine::json::Ordered>& myData, const std::string& api_url, Handler onFailed,
                          Handler onSuccess, bool showLoader) {
    SendPost(myData, api_url, showLoader, "POST request successful: ", [api_url, onFailed, onSuccess](const engine::net::HttpResponse& r) {
        // One answer calls at most one of the two handlers, and either may be null.
        if (r.succeeded()) {
            if (onSuccess) onSuccess(r.body);
        } else if (onFailed) {
            // The server's own text when it sent one, otherwise why nothing came.
            onFailed(r.completed && !r.body.empty() ? r.body : RequestFailure::FromResponse(r, api_url).reason);
        }
    });
}

void APIManager::SendPost(const std::optional<engine::json::Ordered>& myData, const std::string& api_url, bool showLoader,
                          const std::string& answerLine, Finished finished) {
    // With showLoader false this hides a panel that is already visible; it does not leave it as it
    // was.
    ToggleLoadingPanel(showLoader);
    const std::string body = myData ? myData->dump() : "null";
    // The login carries who the player is and answers with the bearer token: neither goes to the log.
    const bool secret = api_url == APILinks::SOCIAL_LOGIN;
    engine::Log::Info("posting json: " + (secret ? std::string("(login details not logged)") : LogExcerpt::Of(body)));

    engine::net::HttpRequest request = Request("POST", api_url);
    request.body = body;
    request.headers = {{"Authorization", "Bearer " + AccessToken},
                       {"Accept", "application/json"},
                       {"Content-Type", "application/json"}};
    // Only the login carries the provider's proof. It has to be appended after the assignment
    // above, which replaces the whole header list.
    if (secret && !providerTokenHeader.empty()) request.headers.emplace_back(providerTokenHeader, providerToken);
    engine::net::HttpClient::Shared().Send(request, [self = engine::WeakRef<APIManager>(this), answerLine, finished, secret](const engine::net::HttpResponse& r) {
        if (r.succeeded()) engine::Log::Info(answerLine + (secret ? std::string("(login answer not logged)") : LogExcerpt::Of(r.body)));
        // finished may destroy this component, so self is resolved only afterwards.
        if (finished) finished(r);
        if (APIManager* api = self.get()) api->ToggleLoadingPanel(false);
    });
}

void APIManager::GetData(const std::string& sufexURL, Handler onFailed, Handler onSuccess) {
    SendGet(sufexURL, "Received: ", [onFailed, onSuccess](const engine::net::HttpResponse& r) {
        // Only a transfer that did not complete is a failure here. An error status such as 404
        // still hands its body to onSuccess, unlike in PostData, so the caller has to inspect the
        // text.
        if (!r.completed) {
            if (onFailed) onFailed("Network Error");
        } else if (onSuccess) {
            onSuccess(r.body);
        }
    });
}

void APIManager::SendGet(const std::string& sufexURL, const std::string& answerLine, Finished finished) {
    // A GET shows the panel unconditionally; SendPost leaves that to its caller.
    ToggleLoadingPanel(true);
    engine::net::HttpRequest request = Request("GET", sufexURL);
    request.headers = {{"Authorization", "Bearer " + AccessToken}, {"Content-Type", "application/json"}};
    engine::net::HttpClient::Shared().Send(request, [self = engine::WeakRef<APIManager>(this), answerLine, finished](const engine::net::HttpResponse& r) {
        if (!r.completed) engine::Log::Info("Error While Sending: " + r.error);
        else engine::Log::Info(answerLine + LogExcerpt::Of(r.body));
        if (finished) finished(r);
        if (APIManager* api = self.get()) api->ToggleLoadingPanel(false);
    });
}

void APIManager::RevokeToken_Call() {
    // Not built by Request, because this address is not relative to BaseURLForAPIs.
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = engine::Configuration::Get("apple.revoke_url", "http://127.0.0.1:8080/providers/apple/auth/revoke");
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // Each value is encoded on its own, since a raw & or = inside a secret would split the form
    // into wrong fields.
    request.body = "client_id=" + FormEncode(clientId) + "&client_secret=" + FormEncode(clientSecret) +
                   "&token=" + FormEncode(refreshToken) + "&token_type_hint=refresh_token";
    // Captures nothing, so the component may be gone when the answer comes. The outcome is only
    // logged, and no caller learns of it.
    engine::net::HttpClient::Shared().Send(request, [](const engine::net::HttpResponse& r) {
        if (r.succeeded()) engine::Log::Info("Response: " + LogExcerpt::Of(r.body));
        else engine::Log::Info("Error: " + RequestFailure::FromResponse(r, "auth/revoke").reason);
    });
}
