#pragma once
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
    // 0 waits for as long as the transfer takes.
    long timeoutMilliseconds = 0;
};

struct HttpResponse {
    // True when a response arrived and was read in full, whatever its status.
    bool completed = false;
    long status = 0;
    std::string body;
    HttpHeaders headers;
    // The transport's description of what went wrong when the request did not complete.
    std::string error;

    bool succeeded() const { return completed && status < 400; }
};

}  // namespace engine::net
