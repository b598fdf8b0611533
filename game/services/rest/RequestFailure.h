#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/net/http/HttpRequest.h"

// Why a backend request brought nothing the game can use, and what the player is told.
struct RequestFailure {
    enum class Kind { NoConnection, TimedOut, TooLarge, HttpError, Unreadable, Refused, Other };

    Kind kind = Kind::Other;
    std::string endpoint;
    // Never empty: the transport's error, "HTTP 503", the server's own message.
    std::string reason;

    // A response that did not complete or came with an error status.
    static RequestFailure FromResponse(const engine::net::HttpResponse& response, const std::string& endpoint);
    // An answer that is not the record it should be.
    static RequestFailure Unreadable(const engine::net::HttpResponse& response, const std::string& endpoint);
    // An answer whose status is false.
    static RequestFailure Refusal(const std::string& endpoint, const std::optional<std::string>& message);

    // What went wrong and what to do about it, in the player's words.
    std::string PlayerMessage() const;
    // Shows the player an alert with that title and PlayerMessage().
    void Alert(const std::string& title) const;
    // A failure handler that does just that.
    static std::function<void(const RequestFailure&)> AlertTitled(std::string title);
};
