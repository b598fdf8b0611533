#pragma once
#include <string>

#include "engine/net/http/HttpRequest.h"

class APIManager;

// A backend request whose answer carries a credential (a session token, a room ticket):
// sent with the REST client's address and bearer token but without its body logging and
// loading panel, and with a time-out of its own.
class CredentialRequest {
public:
    static constexpr long TimeoutMilliseconds = 5000;

    static engine::net::HttpRequest Make(const APIManager& api, const std::string& method, const std::string& endpoint);
    // Why a request brought nothing usable, for the log ("HTTP 503", the transport's error).
    static std::string FailureReason(const engine::net::HttpResponse& response);
};
