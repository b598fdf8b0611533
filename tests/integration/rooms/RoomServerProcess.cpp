/*
 * Runs the room server as a child process. The constructor spawns it with both ports set to 0,
 * reads two lines from its standard output to learn which ports it got, and leaves the port at 0
 * on failure, which is what Started tests. Stats are fetched by running the same executable again
 * as a query, and the destructor or Kill ends the child and reaps it.
 */
#include "RoomServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

namespace rooms_test {

namespace {

constexpr const char* kSecretVariable = "PICKLEBALL_ROOMS_TICKET_SECRET";

std::uint16_t PortAfterColon(const std::string& line) {
  const std::size_t colon = line.rfind(':');
  return colon == std::string::npos ? 0 : static_cast<std::uint16_t>(std::atoi(line.c_str() + colon + 1));
}

}  // namespace

RoomServerProcess::RoomServerProcess(std::vector<std::string> extraArgs, std::vector<std::string> environment) {
  int fds[2];
  if (pipe(fds) != 0) return;
  std::vector<std::string> args = {ROOMS_SERVER_PATH, "--port", "0", "--stats-port", "0", "--stats-interval", "0",
                                   "--log-level", "warning"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // These pointers refer into the strings of args, which must not change from here until the
  // spawn. The null entry ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // Filtered before the caller's entries are appended, so a secret passed in on purpose is kept.
    if (std::strncmp(*e, kSecretVariable, std::strlen(kSecretVariable)) != 0) env.emplace_back(*e);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, a read would not report end of file after the child's
  // death.
  close(fds[1]);
  stdoutFd_ = fds[0];
  if (rc != 0) {
    pid_ = -1;
    return;
  }
  // Wait (bounded) for "listening on 127.0.0.1:PORT" and "stats on 127.0.0.1:PORT".
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto lines = [&] { return std::count(out.begin(), out.end(), '\n'); };
  while (std::chrono::steady_clock::now() < deadline && lines() < 2) {
    pollfd p{stdoutFd_, POLLIN, 0};
    // Waits in slices of 100 ms so that the overall deadline is checked even when the child prints
    // nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = read(stdoutFd_, buf, sizeof buf);
    // End of file here means that the child's output closed before both lines came.
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  if (lines() < 2) return;
  const std::size_t firstEnd = out.find('\n');
  const std::string first = out.substr(0, firstEnd);
  // The length leaves out both newlines: in "ab\ncd\n" they are at 2 and 5, and 5 - 2 - 1 = 2
  // characters remain.
  const std::string second = out.substr(firstEnd + 1, out.find('\n', firstEnd + 1) - firstEnd - 1);
  if (first.rfind("listening on ", 0) == 0 && second.rfind("stats on ", 0) == 0) {
    port_ = PortAfterColon(first);
    statsPort_ = PortAfterColon(second);
  }
}

std::string RoomServerProcess::QueryStats() const {
  const std::string command = std::string(ROOMS_SERVER_PATH) + " --query-stats 127.0.0.1:" + std::to_string(statsPort_);
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
  pclose(pipe);
  return out;
}

void RoomServerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Keeps the destructor from signalling a process id that the system may have given to another
  // process.
  pid_ = -1;
}

RoomServerProcess::~RoomServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // Allows about one second, 50 times 20 ms, for an orderly stop before the SIGKILL.
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (stdoutFd_ >= 0) close(stdoutFd_);
}

// A plain text search that expects no space after the colon: with "refused":5 in the text, the
// name refused gives 5.
long long StatsField(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = json.find(key);
  return at == std::string::npos ? -1 : std::atoll(json.c_str() + at + key.size());
}

}  // namespace rooms_test
