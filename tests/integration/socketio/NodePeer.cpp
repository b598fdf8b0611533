/*
 * Runs a Node script as a child process and exchanges JSON values with it over two pipes, one per
 * line. A reader thread splits the child's output into lines and queues the parsed reports; the
 * waiting methods take them out again, with one mutex guarding the queue and the end-of-output
 * flag. Stopping ends the child before joining the reader, because the child's exit closes the
 * pipe that the reader blocks on.
 */
#include "NodePeer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string kPeerScript = PICKLEBALL_SOURCE_DIR "/tests/integration/socketio/peer/peer.mjs";

}  // namespace

NodePeer::NodePeer(Settings settings) {
  int input[2];
  int output[2];
  // O_CLOEXEC keeps the child from inheriting this side's pipe ends. The dup2 actions below make
  // copies without that flag, so the child still gets its stdin and stdout.
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  std::vector<std::string> args = {"node",
                                   kPeerScript,
                                   "--port",
                                   std::to_string(settings.port),
                                   "--ping-interval",
                                   std::to_string(settings.pingIntervalMs),
                                   "--ping-timeout",
                                   std::to_string(settings.pingTimeoutMs)};
  if (!settings.token.empty()) {
    args.insert(args.end(), {"--token", settings.token});
  }
  if (!settings.tlsKeyFile.empty()) {
    args.insert(args.end(), {"--tls-key", settings.tlsKeyFile, "--tls-cert", settings.tlsCertFile});
  }
  // The pointers reach into the strings of args, so args must be complete before this loop and
  // outlive the spawn.
  std::vector<char*> argv;
  for (auto& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  const int spawned = posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies now. If output[1] stayed open here, read() would never see the
  // end of the output and joining the reader would hang.
  close(input[0]);
  close(output[1]);
  toPeer_ = input[1];
  fromPeer_ = output[0];
  if (spawned != 0) {
    close(toPeer_);
    close(fromPeer_);
    pid_ = -1;
    throw std::runtime_error(std::string("could not start node: ") + std::strerror(spawned));
  }
  reader_ = std::thread([this] { ReadReports(); });

  const auto listening = WaitForType("listening", std::chrono::seconds(15));
  // The destructor does not run when a constructor throws, so Stop() has to join the reader here;
  // destroying a joinable std::thread ends the program.
  if (!listening) {
    Stop();
    throw std::runtime_error("the Socket.IO peer did not start listening (did setup.sh run npm ci in " +
                             kPeerScript.substr(0, kPeerScript.rfind('/')) + "?)");
  }
  port_ = (*listening)["port"].get<int>();
}

NodePeer::~NodePeer() {
  Stop();
}

void NodePeer::Send(const nlohmann::ordered_json& command) {
  const std::string line = command.dump() + "\n";
  std::size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = write(toPeer_, line.data() + written, line.size() - written);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) {
        continue;
      }
      throw std::runtime_error("could not write to the Socket.IO peer");
    }
    written += static_cast<std::size_t>(n);
  }
}

// Reports that do not match stay queued for later calls. The predicate runs with mutex_ held, so
// it must not call a waiting method itself.
std::optional<nlohmann::ordered_json> NodePeer::WaitFor(const std::function<bool(const nlohmann::ordered_json&)>& matches,
                                                std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  for (;;) {
    for (auto it = reports_.begin(); it != reports_.end(); ++it) {
      if (matches(*it)) {
        nlohmann::ordered_json report = std::move(*it);
        reports_.erase(it);
        return report;
      }
    }
    if (ended_ || arrived_.wait_until(lock, deadline) == std::cv_status::timeout) {
      // One last look: a report may have come with the timeout.
      for (auto it = reports_.begin(); it != reports_.end(); ++it) {
        if (matches(*it)) {
          nlohmann::ordered_json report = std::move(*it);
          reports_.erase(it);
          return report;
        }
      }
      return std::nullopt;
    }
  }
}

std::optional<nlohmann::ordered_json> NodePeer::WaitForType(const std::string& type, std::chrono::milliseconds timeout) {
  return WaitFor([&type](const nlohmann::ordered_json& report) { return report.value("type", "") == type; }, timeout);
}

void NodePeer::Pause() {
  // After Stop() pid_ is -1, and kill() with -1 would signal every process this user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGSTOP);
  }
}

void NodePeer::Resume() {
  if (pid_ > 0) {
    kill(pid_, SIGCONT);
  }
}

void NodePeer::Stop() {
  if (pid_ > 0) {
    // A frozen process acts on SIGTERM only once it is continued. It then gets 300 polls of 10 ms,
    // about 3 s, before SIGKILL.
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    int status = 0;
    bool exited = false;
    for (int i = 0; i < 300 && !exited; ++i) {
      exited = waitpid(pid_, &status, WNOHANG) == pid_;
      if (!exited) {
        usleep(10000);
      }
    }
    if (!exited) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
  if (toPeer_ >= 0) {
    close(toPeer_);
    toPeer_ = -1;
  }
  // Joining comes before closing fromPeer_, so the reader never reads from a closed or reused
  // descriptor.
  if (reader_.joinable()) {
    reader_.join();
  }
  if (fromPeer_ >= 0) {
    close(fromPeer_);
    fromPeer_ = -1;
  }
}

void NodePeer::ReadReports() {
  std::string pending;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fromPeer_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    // A read can end in the middle of a line, so the unfinished tail stays in pending until a
    // later chunk completes it. Lines that do not parse as JSON are skipped.
    pending.append(chunk, static_cast<std::size_t>(n));
    std::size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      auto report = nlohmann::ordered_json::parse(pending.substr(0, newline), nullptr, false);
      pending.erase(0, newline + 1);
      if (!report.is_discarded()) {
        std::lock_guard lock(mutex_);
        reports_.push_back(std::move(report));
        arrived_.notify_all();
      }
    }
  }
  std::lock_guard lock(mutex_);
  ended_ = true;
  arrived_.notify_all();
}
