/*
 * Asks the backend's Apple endpoint to authorize the configured identity and turns the HTTP answer
 * into either a Credential or an error text. The answer's handler only queues the matching
 * callback; Update later runs it, so the owner must keep calling Update for results to arrive. The
 * queue is the one thing requests share with the client.
 */
#include "game/services/signin/AppleSignInClient.h"

#include "engine/core/Configuration.h"
#include "engine/core/JsonRecord.h"
#include "engine/net/http/HttpClient.h"
#include "game/services/signin/ProviderIdentity.h"

namespace {
using Json = engine::json::Ordered;
}

void AppleSignInClient::LoginWithAppleId(bool requestEmail, bool requestFullName, std::function<void(const Credential&)> onSuccess,
                                         std::function<void(const std::string&)> onError) {
    ProviderIdentity identity = ProviderIdentity::Configured("apple.identity");
    // Asking for the email alone sends ["email"]; asking for neither sends an empty array.
    Json scopes = Json::array();
    if (requestEmail) scopes.push_back("email");
    if (requestFullName) scopes.push_back("full_name");
    Json body{{"user", identity.id}, {"scopes", scopes}};
    if (identity.name && !identity.name->empty()) body["given_name"] = *identity.name;
    engine::net::HttpRequest request{"POST",
                                     engine::Configuration::Get("providers.url", "http://127.0.0.1:8080/providers") +
                                         "/apple/authorize",
                                     {{"Content-Type", "application/json"}},
                                     body.dump(),
                                     10000};
    // Held weakly so that a request does not keep the queue alive: when the client is gone, lock()
    // fails and the answer is dropped.
    std::weak_ptr<Queue> queue = incoming_;
    engine::net::HttpClient::Shared().Send(request, [queue, onSuccess, onError](const engine::net::HttpResponse& r) {
        auto incoming = queue.lock();
        if (!incoming) return;
        auto answer = r.completed ? Json::parse(r.body, nullptr, false) : Json();
        std::string error;
        Credential credential;
        // Tested first, because an unfinished request leaves a null answer that the next test
        // would report as unreadable.
        if (!r.completed) {
            error = r.error.empty() ? "network error" : r.error;
        } else if (answer.is_discarded() || !answer.is_object()) {
            // An HTML error page with status 502, for example, becomes "unreadable answer (HTTP
            // 502)".
            error = "unreadable answer (HTTP " + std::to_string(r.status) + ")";
        } else if (answer.contains("error") && !answer["error"].is_null()) {
            const auto& e = answer["error"];
            // An error object gives its message, or its whole JSON text if it has none.
            error = e.is_object() ? e.value("message", e.dump()) : e.dump();
        } else {
            credential.user = answer.value("user", "");
            std::string token = answer.value("identity_token", "");
            credential.identityToken.assign(token.begin(), token.end());
            if (answer.contains("full_name") && answer["full_name"].is_object()) {
                const auto& name = answer["full_name"];
                if (name.contains("given_name") && name["given_name"].is_string()) credential.givenName = name["given_name"].get<std::string>();
            }
            if (answer.contains("email") && answer["email"].is_string()) credential.email = answer["email"].get<std::string>();
            if (answer.contains("authorized_scopes") && answer["authorized_scopes"].is_array()) {
                for (auto& scope : answer["authorized_scopes"])
                    if (scope.is_string()) credential.authorizedScopes.push_back(scope.get<std::string>());
            }
        }
        if (error.empty()) incoming->push_back([onSuccess, credential] { if (onSuccess) onSuccess(credential); });
        else incoming->push_back([onError, error] { if (onError) onError(error); });
    });
}

void AppleSignInClient::SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) {
    revoked_ = std::move(callback);
}

void AppleSignInClient::Update() {
    Queue ready;
    // Emptying the queue before running anything lets a callback start a new login without
    // disturbing this loop; what is queued meanwhile waits for the next call.
    ready.swap(*incoming_);
    for (auto& deliver : ready) deliver();
}
