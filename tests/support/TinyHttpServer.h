#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "LoopbackListener.h"
#include <vector>

namespace testing_support {

// A one-request-at-a-time HTTP server on loopback that answers every request with a fixed
// status and body and keeps each request's raw bytes for the test to read.
class TinyHttpServer {
public:
    TinyHttpServer(int status, std::string body, std::string contentType = "application/json")
        : status_(status), body_(std::move(body)), contentType_(std::move(contentType)) {
        std::uint16_t port = 0;
        listener_ = OpenLoopbackListener(8, port);
        port_ = port;
        thread_ = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    int port() const { return port_; }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stopping_) {
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::string raw;
            char buffer[4096];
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
                    if (at != std::string::npos && at < end) length = std::stoul(raw.substr(at + 16));
                    expected = end + 4 + length;
                }
                if (raw.size() >= expected) break;
            }
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(raw);
            }
            std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Type: " + contentType_ +
                                "\r\nContent-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    int status_;
    std::string body_, contentType_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace testing_support
