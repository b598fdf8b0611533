/*
 * Answers each connection with one canned reply and records what the client sent.
 * LoopbackHttpServer calls ReadRequestThenReply on its own thread, while the test reads the record
 * through requests(), so the mutex guards that list. The status, body and content type do not
 * change after construction and need no lock.
 */
#pragma once
#include <sys/socket.h>

#include <mutex>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"

namespace testing_support {

// A one-request-at-a-time HTTP server on loopback that answers every request with a fixed
// status and body and keeps each request's raw bytes for the test to read.
class TinyHttpServer {
public:
    TinyHttpServer(int status, std::string body, std::string contentType = "application/json")
        : status_(status), body_(std::move(body)), contentType_(std::move(contentType)) {}
    int port() const { return server_.port(); }
    std::string url(const std::string& path = "/") const { return server_.url(path); }
    // Returns a copy made under the lock, so the caller can go through it while the server thread
    // adds more.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void ReadRequestThenReply(int client) {
        std::string raw;
        char buffer[4096];
        // npos stands for a request whose headers are not complete yet, so its full size is still
        // unknown.
        size_t expected = std::string::npos;
        while (true) {
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            raw.append(buffer, static_cast<size_t>(n));
            auto end = raw.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            if (expected == std::string::npos) {
                size_t length = 0;
                auto at = raw.find("Content-Length: ");
                // 16 is the length of "Content-Length: ". A match beyond the blank line is body
                // text and does not count.
                if (at != std::string::npos && at < end) length = std::stoul(raw.substr(at + 16));
                // With the blank line at 100 and a length of 20, the request is complete at 100 +
                // 4 + 20 = 124 bytes.
                expected = end + 4 + length;
            }
            if (raw.size() >= expected) break;
        }
        {
            // Recorded before the reply goes out, so a client that has its answer can already find
            // its request in the list.
            std::lock_guard lock(mutex_);
            requests_.push_back(raw);
        }
        std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Type: " + contentType_ +
                            "\r\nContent-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int status_;
    std::string body_, contentType_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    // Declared last: its thread starts once the other members exist, and is joined before they are
    // destroyed.
    LoopbackHttpServer server_{8, [this](int client) { ReadRequestThenReply(client); }};
};

}  // namespace testing_support
