/*
 * Carries out Facebook operations as HTTP requests to one configured provider address and hands
 * the outcome to a callback. Init has to finish first for callers that test IsInitialized; the
 * class itself does not enforce that order. A successful login stores the access token, which API
 * and LogOut then send as a bearer header, and a non-empty token is what counts as being logged
 * in. Failures of login, Graph and share requests reach the callback as text made by ErrorText.
 */
#include "game/services/signin/FacebookClient.h"

#include "engine/core/Configuration.h"
#include "engine/net/http/HttpClient.h"
#include "game/services/signin/ProviderIdentity.h"

namespace {
using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using Json = engine::json::Ordered;

// Takes the most specific text there is: the transport error, then the message in the body's
// "error", then that "error" as JSON, then the status. A body of {"error":{"message":"expired"}}
// gives expired, while an unusable body with status 503 gives HTTP 503.
std::string ErrorText(const HttpResponse& r) {
    if (!r.completed) return r.error.empty() ? "network error" : r.error;
    // The last argument makes a malformed body come back as a discarded value instead of an
    // exception, so an HTML error page falls through to the status text.
    auto body = Json::parse(r.body, nullptr, false);
    if (!body.is_discarded() && body.is_object() && body.contains("error")) {
        const auto& e = body["error"];
        if (e.is_object() && e.contains("message") && e["message"].is_string()) return e["message"].get<std::string>();
        return e.dump();
    }
    return "HTTP " + std::to_string(r.status);
}
}  // namespace

// The client lives until the program ends, so the `this` held by pending requests outlasts any
// scene.
FacebookClient& FacebookClient::Shared() {
    static FacebookClient client;
    return client;
}

void FacebookClient::Reset() {
    initialized_ = false;
    initializing_ = false;
    accessToken_.clear();
}

// The path is appended unchanged, so it must begin with a slash; it may carry a query, as
// "/me?fields=id,name" does.
std::string FacebookClient::Url(const std::string& path) const {
    return engine::Configuration::Get("providers.url", "http://127.0.0.1:8080/providers") + "/facebook" + path;
}

void FacebookClient::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    (void)onHideUnity;  // the stand-in has no interface of its own that could cover the game
    HttpRequest request{"POST", Url("/init"), {{"Content-Type", "application/json"}},
                        Json{{"app_id", engine::Configuration::Get("facebook.app_id", "pickleball-local")}}.dump(), 10000};
    // Set before sending, because the answer clears it; set afterwards, it could overwrite that
    // and stay true.
    initializing_ = true;
    HttpClient::Shared().Send(request, [this, onInitComplete](const HttpResponse& r) {
        initializing_ = false;
        initialized_ = r.succeeded();
        // Runs after a failure too, so the receiver has to ask IsInitialized for the outcome.
        if (onInitComplete) onInitComplete();
    });
}

void FacebookClient::ActivateApp() { LogAppEvent("fb_mobile_activate_app", 0.0f, {}); }

void FacebookClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                              std::function<void(const LoginResult&)> done) {
    ProviderIdentity identity = ProviderIdentity::Configured("facebook.identity");
    Json body{{"id", identity.id}, {"name", identity.name.value_or("")}, {"permissions", permissions}};
    HttpRequest request{"POST", Url("/login"), {{"Content-Type", "application/json"}}, body.dump(), 10000};
    HttpClient::Shared().Send(request, [this, done](const HttpResponse& r) {
        LoginResult result;
        if (!r.succeeded()) {
            result.error = ErrorText(r);
        } else {
            auto answer = Json::parse(r.body, nullptr, false);
            if (answer.is_discarded() || !answer.is_object()) {
                result.error = "unreadable login answer";
            } else if (answer.value("cancelled", false)) {
                // A cancelled login leaves both the error and the result's token empty.
                result.cancelled = true;
            } else {
                // A missing token becomes an empty string, which IsLoggedIn reads as no session
                // even though the request succeeded.
                result.accessToken = answer.value("access_token", "");
                result.userId = answer.value("user_id", "");
                accessToken_ = result.accessToken;
            }
        }
        if (done) done(result);
    });
}

void FacebookClient::API(const std::string& query, std::function<void(const GraphResult&)> done) {
    HttpRequest request{"GET", Url(query), {{"Authorization", "Bearer " + accessToken_}}, "", 10000};
    HttpClient::Shared().Send(request, [done](const HttpResponse& r) {
        GraphResult result;
        if (!r.succeeded()) {
            result.error = ErrorText(r);
        } else {
            // Kept before parsing, so the raw text is there even when the answer turns out
            // unreadable.
            result.rawResult = r.body;
            result.result = Json::parse(r.body, nullptr, false);
            if (result.result.is_discarded() || !result.result.is_object()) result.error = "unreadable Graph answer";
        }
        if (done) done(result);
    });
}

void FacebookClient::LogOut() {
    if (accessToken_.empty()) return;
    HttpRequest request{"POST", Url("/logout"), {{"Authorization", "Bearer " + accessToken_}}, "", 10000};
    // Cleared only after the header has copied it. The player counts as logged out from here on,
    // whatever the server answers.
    accessToken_.clear();
    HttpClient::Shared().Send(request, nullptr);
}

void FacebookClient::LogAppEvent(const std::string& name, float value, const std::map<std::string, std::string>& parameters) {
    Json body{{"event", name}, {"value", value}, {"parameters", parameters}};
    HttpRequest request{"POST", Url("/app-events"), {{"Content-Type", "application/json"}}, body.dump(), 10000};
    HttpClient::Shared().Send(request, nullptr);
}

void FacebookClient::ShareLink(const std::string& link, const std::string& title, const std::string& description,
                               std::function<void(const ShareResult&)> done) {
    // The stand-in has no share dialog: sharing is recorded as an app event and answered at once.
    Json body{{"event", "share_link"}, {"parameters", {{"link", link}, {"title", title}, {"description", description}}}};
    HttpRequest request{"POST", Url("/app-events"), {{"Content-Type", "application/json"}}, body.dump(), 10000};
    HttpClient::Shared().Send(request, [done](const HttpResponse& r) {
        ShareResult result;
        if (r.succeeded()) result.rawResult = r.body;
        else result.error = ErrorText(r);
        if (done) done(result);
    });
}
