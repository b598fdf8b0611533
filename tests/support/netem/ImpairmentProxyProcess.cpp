/*
 * Runs the proxy as a child process whose stdout is a pipe, sending it signals and reading lines
 * of text back. The constructor spawns it and waits for the line that names its port; each later
 * request sends one signal and then reads one line. Bytes that arrive past the end of a line stay
 * in pending_ for the next read, so replies are taken strictly in order.
 */
#include "tests/support/netem/ImpairmentProxyProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace netem {

ImpairmentProxyProcess::ImpairmentProxyProcess(std::uint16_t upstreamPort, std::vector<std::string> impairmentArgs) {
  int fds[2];
  if (pipe(fds) != 0) return;
  std::vector<std::string> args = {IMPAIRMENT_PROXY_PATH, "--listen", "127.0.0.1:0", "--upstream",
                                   "127.0.0.1:" + std::to_string(upstreamPort)};
  args.insert(args.end(), impairmentArgs.begin(), impairmentArgs.end());
  // These pointers lead into the strings of args, so args must not change until the spawn is done.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end open, read could not report end of file after the child
  // exits, and ReadLine would wait out its time.
  close(fds[1]);
  stdoutFd_ = fds[0];
  if (rc != 0) {
    pid_ = -1;
    return;
  }
  const std::string line = ReadLine(10000);  // "listening 127.0.0.1:PORT"
  const std::size_t colon = line.rfind(':');
  if (line.rfind("listening 127.0.0.1:", 0) == 0 && colon != std::string::npos) {
    port_ = static_cast<std::uint16_t>(std::atoi(line.c_str() + colon + 1));
  }
}

std::string ImpairmentProxyProcess::ReadLine(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pending_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{stdoutFd_, POLLIN, 0};
    // Waits in slices of 50 ms so that the deadline is looked at again between them.
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[1024];
    const ssize_t n = read(stdoutFd_, buf, sizeof buf);
    if (n <= 0) break;
    pending_.append(buf, static_cast<std::size_t>(n));
  }
  const std::size_t end = pending_.find('\n');
  std::string line = pending_.substr(0, end);
  pending_.erase(0, end == std::string::npos ? pending_.size() : end + 1);
  return line;
}

std::string ImpairmentProxyProcess::ReadCounters() {
  if (pid_ <= 0) return {};
  kill(pid_, SIGUSR1);
  return ReadLine(5000);
}

std::string ImpairmentProxyProcess::StopAndReadCounters() {
  if (pid_ <= 0) return {};
  kill(pid_, SIGTERM);
  std::string counters = ReadLine(5000);
  int status = 0;
  // Gives the child about a second (50 waits of 20 ms) to exit before SIGKILL. Once it is reaped
  // pid_ is -1, so a second call, such as the destructor's, returns at once.
  for (int i = 0; i < 50 && pid_ > 0; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
    else std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  return counters;
}

ImpairmentProxyProcess::~ImpairmentProxyProcess() {
  StopAndReadCounters();
  if (stdoutFd_ >= 0) close(stdoutFd_);
}

}  // namespace netem
