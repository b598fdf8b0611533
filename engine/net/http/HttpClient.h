#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/net/http/HttpRequest.h"

namespace engine {
class Engine;
}

namespace engine::net {

// HTTP requests on libcurl's multi interface. Nothing blocks: Poll() moves every transfer
// along and calls the completions of finished ones on the calling thread, so game code
// attached to the engine receives them on the main thread, in the network phase of a frame.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the game uses; polled by the engine it is attached to.
    static HttpClient& Shared();
    void AttachTo(Engine& engine);

    uint64_t Send(HttpRequest request, Completion completion);
    void Poll();
    // Polls until nothing is in flight or the time is up; for tools and tests.
    bool WaitForAll(int timeoutMilliseconds);
    size_t inFlight() const { return transfers_.size(); }
    // Drops every transfer without calling its completion.
    void CancelAll();

private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);

    void* multi_ = nullptr;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    int phaseHandler_ = 0;
    uint64_t attachedEngine_ = 0;
};

}  // namespace engine::net
