#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Sent in this order and nothing else of the kind: the transport adds no Accept or Expect of its own.
    HttpHeaders headers;
    std::string body;
    // The whole transfer, connecting included; 0 takes the client's default.
    long timeoutMilliseconds = 0;
    // A longer answer body fails the request; 0 takes the client's default.
    size_t maxResponseBytes = 0;
};

// Why a request brought no response.
enum class HttpFailure { None, NoConnection, TimedOut, TooLarge, Other };

struct HttpResponse {
    // True when a response arrived and was read in full, whatever its status.
    bool completed = false;
    long status = 0;
    std::string body;
    HttpHeaders headers;
    HttpFailure failure = HttpFailure::None;
    // What went wrong when the request did not complete; never empty then.
    std::string error;

    bool succeeded() const { return completed && status < 400; }
};

}  // namespace engine::net
