/*
 * Builds the request from the REST client's current address, token and answer limit, and words its
 * failures through RequestFailure.
 */
#include "game/services/rest/CredentialRequest.h"

#include "game/services/rest/APIManager.h"
#include "game/services/rest/RequestFailure.h"

engine::net::HttpRequest CredentialRequest::Make(const APIManager& api, const std::string& method,
                                                 const std::string& endpoint) {
    engine::net::HttpRequest request;
    request.method = method;
    request.url = api.BaseURLForAPIs + endpoint;
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // The header is left out while there is no token, as when a guest logs in to get one.
    if (!api.AccessToken.empty()) request.headers.push_back({"Authorization", "Bearer " + api.AccessToken});
    request.timeoutMilliseconds = TimeoutMilliseconds;
    request.maxResponseBytes = api.maxAnswerBytes;
    return request;
}

std::string CredentialRequest::FailureReason(const engine::net::HttpResponse& r) {
    // The endpoint can be empty here because FromResponse does not use it in the reason.
    return RequestFailure::FromResponse(r, "").reason;
}
