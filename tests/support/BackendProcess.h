/*
 * Starts the backend as a child process and learns its address from what it prints, so that tests
 * can talk to a real server. The constructor returns only once the child has announced its URL and
 * throws if none was read. The destructor stops the child, waits for it and then deletes its data
 * directory.
 */
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

// POSIX leaves it to the program to declare this variable; it passes the test's own environment on
// to node.
extern char** environ;

namespace testing_support {

// The real backend (node server/backend/src/main.js) on a free loopback port with its own
// data directory; stopped with SIGTERM when the object goes.
class BackendProcess {
public:
    BackendProcess() {
        // The process id separates test programs running side by side, and the clock value
        // separates several backends within one program.
        dataDir_ = std::filesystem::temp_directory_path() / ("backend-" + std::to_string(getpid()) + "-" +
                                                           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dataDir_);
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe, which is how its address
        // gets back here.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string main = std::string(PICKLEBALL_SOURCE_DIR) + "/server/backend/src/main.js";
        std::string dir = dataDir_.string();
        // Port 0 lets the system choose a free port, so the real one is known only from the line
        // read below.
        const char* argv[] = {"node", main.c_str(), "--port", "0", "--data-dir", dir.c_str(), "--quiet", nullptr};
        if (posix_spawnp(&pid_, "node", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            throw std::runtime_error("cannot start node");
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy of the write end closed, a child that exits early ends the input
        // and fgets returns null instead of waiting on.
        close(out[1]);
        stdout_ = fdopen(out[0], "r");
        char line[512];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && std::fgets(line, sizeof line, stdout_)) {
            std::string text(line);
            auto at = text.find("listening on ");
            if (at != std::string::npos) {
                // 13 is the length of "listening on ", so what stays is the URL and its line
                // ending, which is trimmed next.
                url_ = text.substr(at + 13);
                while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r')) url_.pop_back();
                break;
            }
        }
        if (url_.empty()) throw std::runtime_error("the backend did not start");
    }
    ~BackendProcess() {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the child and makes sure it has stopped using the data directory before
        // that is removed.
        waitpid(pid_, &status, 0);
        if (stdout_) std::fclose(stdout_);
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // For example http://127.0.0.1:40123
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = 0;
    FILE* stdout_ = nullptr;
    std::string url_;
    std::filesystem::path dataDir_;
};

}  // namespace testing_support
