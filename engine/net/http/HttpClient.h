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

    // Every request is bounded: one that takes longer or brings a longer body fails, and its
    // connection is closed, so a hung or runaway server costs neither memory nor sockets.
    struct Limits {
        long timeoutMilliseconds = 10000;
        size_t maxResponseBytes = 4 * 1024 * 1024;
    };

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the game uses; polled by the engine it is attached to.
    static HttpClient& Shared();
    void AttachTo(Engine& engine);

    // For the requests that do not set their own.
    void SetDefaultLimits(const Limits& limits) { defaults_ = limits; }
    const Limits& defaultLimits() const { return defaults_; }

    uint64_t Send(HttpRequest request, Completion completion);
    void Poll();
    // Polls until nothing is in flight or the time is up; for tools and tests.
    bool WaitForAll(int timeoutMilliseconds);
    size_t inFlight() const { return transfers_.size(); }
    // Drops every transfer without calling its completion.
    void CancelAll();

private:
    struct Transfer;
    static size_t AppendBody(char* data, size_t size, size_t count, void* transfer);
    void Finish(Transfer& transfer, int curlCode);

    void* multi_ = nullptr;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    Limits defaults_;
    int phaseHandler_ = 0;
    uint64_t attachedEngine_ = 0;
};

}  // namespace engine::net
