#pragma once
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "LoopbackListener.h"

namespace testing_support {

// The listening half of the tests' loopback HTTP servers: accepts connections one after
// another on a thread of its own, hands each to `serve` and closes it. Declare it after
// everything `serve` uses, so that it stops first.
class LoopbackHttpServer {
public:
    using ServeConnection = std::function<void(int client)>;

    LoopbackHttpServer(int backlog, ServeConnection serve) : serve_(std::move(serve)) {
        std::uint16_t port = 0;
        listener_ = OpenLoopbackListener(backlog, port);
        port_ = port;
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool stopping() const { return stopping_; }

private:
    void Serve() {
        while (!stopping_) {
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            serve_(client);
            close(client);
        }
    }

    ServeConnection serve_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace testing_support
