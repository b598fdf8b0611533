/*
 * Turns the ways a request can fail into one record with a kind, the endpoint and a reason, and
 * turns that record into text for the player. The three factories cover a failed response, an
 * unreadable answer and a refusal, and fill in a fallback where the source gives no reason.
 * PlayerMessage picks its sentence by kind, and Alert shows it.
 */
#include "game/services/rest/RequestFailure.h"

#include "engine/core/JsonRecord.h"
#include "game/screenkit/PlayerAlerts.h"

namespace {
using engine::net::HttpFailure;

RequestFailure::Kind KindOf(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::NoConnection: return RequestFailure::Kind::NoConnection;
        case HttpFailure::TimedOut: return RequestFailure::Kind::TimedOut;
        case HttpFailure::TooLarge: return RequestFailure::Kind::TooLarge;
        default: return RequestFailure::Kind::Other;
    }
}

// Ends the text with a full stop unless it has its own end mark: "Not enough coins" becomes "Not
// enough coins." while "Try later!" stays as it is.
std::string Sentence(const std::string& text) {
    if (!text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?')) return text;
    return text + ".";
}

// The "message" of a JSON error body, if it has one.
std::optional<std::string> ServerMessage(const std::string& body) {
    // Parsing runs with exceptions off, so an HTML error page gives a discarded value that fails
    // the object check instead of throwing.
    auto json = engine::json::Ordered::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto it = json.find("message");
    if (it == json.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
}
}  // namespace

// An incomplete response has no status to report, so the transport's error is used. A completed
// one with status 503 and the body {"message":"busy"} gives "HTTP 503: busy".
RequestFailure RequestFailure::FromResponse(const engine::net::HttpResponse& r, const std::string& endpoint) {
    if (!r.completed) {
        return {KindOf(r.failure), endpoint, r.error.empty() ? std::string("no answer") : r.error};
    }
    std::string reason = "HTTP " + std::to_string(r.status);
    if (auto message = ServerMessage(r.body)) reason += ": " + *message;
    return {Kind::HttpError, endpoint, reason};
}

RequestFailure RequestFailure::Unreadable(const engine::net::HttpResponse& r, const std::string& endpoint) {
    std::string reason = "the answer of \"" + endpoint + "\" cannot be read";
    if (r.status >= 400) reason += " (HTTP " + std::to_string(r.status) + ")";
    return {Kind::Unreadable, endpoint, reason};
}

RequestFailure RequestFailure::Refusal(const std::string& endpoint, const std::optional<std::string>& message) {
    // A missing and an empty message are treated alike, which keeps the reason from being empty.
    return {Kind::Refused, endpoint, message && !message->empty() ? *message : std::string("no reason given")};
}

std::string RequestFailure::PlayerMessage() const {
    switch (kind) {
        case Kind::NoConnection: return "Could not reach the server. Check your connection and try again.";
        case Kind::TimedOut: return "The server did not answer in time. Check your connection and try again.";
        case Kind::TooLarge: return "The server's answer was too large. Please try again later.";
        case Kind::HttpError: return "The server could not do this (" + reason + "). Please try again later.";
        case Kind::Unreadable: return "The server's answer could not be read. Please try again later.";
        case Kind::Refused: return "The server refused: " + Sentence(reason) + " Please try again.";
        case Kind::Other: break;
    }
    // Kind Other leaves the switch to end here; a new kind without its own case would get this
    // text too.
    return "Something went wrong (" + reason + "). Check your connection and try again.";
}

void RequestFailure::Alert(const std::string& title) const { PlayerAlerts::Show(title, PlayerMessage()); }

// The handler owns its copy of the title, so it can be kept and called after the caller's string
// is gone.
std::function<void(const RequestFailure&)> RequestFailure::AlertTitled(std::string title) {
    return [title = std::move(title)](const RequestFailure& failure) { failure.Alert(title); };
}
