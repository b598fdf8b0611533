#pragma once
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <string>

#include "LoopbackHttpServer.h"

namespace testing_support {

// A loopback HTTP server whose answers the test writes: one that never comes, one longer
// than announced, one without a length. Connections are served one after another.
class ScriptedHttpServer {
public:
    // Writes the answer to the client's socket once its request has been read.
    using Answer = std::function<void(int client, ScriptedHttpServer& server)>;

    explicit ScriptedHttpServer(Answer answer) : answer_(std::move(answer)) {}

    std::string url(const std::string& path = "/") const { return server_.url(path); }
    bool stopping() const { return server_.stopping(); }
    // Connections whose client hung up while waiting for an answer that never came (see Stall).
    int hungUpByClient() const { return hungUp_; }

    // Never answers; waits until the client gives up and closes the connection.
    static Answer Stall() {
        return [](int client, ScriptedHttpServer& server) {
            char byte;
            while (!server.stopping()) {
                pollfd fd{client, POLLIN, 0};
                if (poll(&fd, 1, 20) <= 0) continue;
                if (recv(client, &byte, 1, 0) <= 0) {
                    ++server.hungUp_;
                    return;
                }
            }
        };
    }
    // A 200 answer of `bytes` bytes, with or without Content-Length (then ended by closing).
    static Answer Body(size_t bytes, bool announceLength) {
        return [bytes, announceLength](int client, ScriptedHttpServer&) {
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
            if (announceLength) head += "Content-Length: " + std::to_string(bytes) + "\r\n";
            head += "Connection: close\r\n\r\n";
            if (!SendAll(client, head)) return;
            const std::string chunk(64 * 1024, 'x');
            for (size_t sent = 0; sent < bytes; sent += chunk.size()) {
                if (!SendAll(client, chunk.substr(0, std::min(chunk.size(), bytes - sent)))) return;
            }
        };
    }

private:
    static bool SendAll(int client, const std::string& data) {
        for (size_t at = 0; at < data.size();) {
            ssize_t n = send(client, data.data() + at, data.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }
    void ReadRequestThenAnswer(int client) {
        std::string raw;
        char buffer[4096];
        while (raw.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            raw.append(buffer, static_cast<size_t>(n));
        }
        answer_(client, *this);
    }

    Answer answer_;
    std::atomic<int> hungUp_{0};
    LoopbackHttpServer server_{32, [this](int client) { ReadRequestThenAnswer(client); }};
};

}  // namespace testing_support
