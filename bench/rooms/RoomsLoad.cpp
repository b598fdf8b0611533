// Load generator for pickleball-rooms: N doubles rooms of four clients on
// loopback, each client streaming its player at 20 Hz and sending one remote
// call a second, against a server process pinned to one core. Reports the
// relay latency (send to receive, through the server), delivered rates,
// bytes per second per client and the server's CPU use, for each room count.
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/rooms/RoomClient.h"

namespace {

using namespace engine::rooms;
using Clock = std::chrono::steady_clock;

std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Latency histogram in 10 µs buckets up to 200 ms.
struct Histogram {
  static constexpr std::size_t kBuckets = 20000;
  std::vector<std::uint64_t> buckets = std::vector<std::uint64_t>(kBuckets + 1, 0);
  std::uint64_t count = 0;
  std::int64_t maxMicros = 0;
  void Add(std::int64_t micros) {
    if (micros < 0) micros = 0;
    buckets[std::min<std::size_t>(static_cast<std::size_t>(micros / 10), kBuckets)]++;
    ++count;
    maxMicros = std::max(maxMicros, micros);
  }
  void Merge(const Histogram& o) {
    for (std::size_t i = 0; i < buckets.size(); ++i) buckets[i] += o.buckets[i];
    count += o.count;
    maxMicros = std::max(maxMicros, o.maxMicros);
  }
  double PercentileMs(double p) const {
    if (count == 0) return 0;
    const auto target = static_cast<std::uint64_t>(p * static_cast<double>(count));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
      seen += buckets[i];
      if (seen > target) return static_cast<double>(i + 1) * 0.01;
    }
    return static_cast<double>(kBuckets) * 0.01;
  }
};

struct BenchClient {
  RoomClient client;
  NetworkView* player = nullptr;
  bool connected = false;
  bool failed = false;
  std::int64_t nextCallMicros = 0;
  std::uint64_t sentAtStart = 0, receivedAtStart = 0;
};

struct Worker {
  std::vector<std::unique_ptr<BenchClient>> clients;
  Histogram streamLatency, callLatency;
  std::atomic<bool> measuring{false};
  std::uint64_t streamsReceived = 0, callsReceived = 0;
  double maxLoopMs = 0;
};

pid_t StartServer(const std::string& path, int cpu, std::uint16_t& port) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    if (cpu >= 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(cpu, &set);
      sched_setaffinity(0, sizeof set, &set);
    }
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    execl(path.c_str(), path.c_str(), "--port", "0", "--stats-interval", "0", "--log-level", "error", "--max-peers",
          "4090", "--max-rooms", "2000", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[128] = {};
  const ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  const char* colon = n > 0 ? std::strrchr(buf, ':') : nullptr;
  port = colon ? static_cast<std::uint16_t>(std::atoi(colon + 1)) : 0;
  return pid;
}

double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat(fmt::format("/proc/{}/stat", pid));
  std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = content.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(content.substr(close + 2));
  std::string field;
  std::uint64_t utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void WriteRecord(SerializationStream& s) {
  // The send time, then the nine values of the game's player record.
  s.SendNext(NowMicros());
  s.SendNext(0.5f), s.SendNext(-0.25f), s.SendNext(0.1f), s.SendNext(0.9f);
  s.SendNext(Vec3{1.0f, 0.0f, -3.5f});
  s.SendNext(Quat{0, 0.7071f, 0, 0.7071f});
  s.SendNext(true), s.SendNext(false), s.SendNext(false);
}

struct StepResult {
  int rooms = 0;
  double p50 = 0, p99 = 0, max = 0, callP99 = 0;
  double streamsPerSec = 0, callsPerSec = 0, upPerClient = 0, downPerClient = 0, serverCpu = 0, maxLoopMs = 0;
  bool ok = false;
};

StepResult RunStep(const std::string& serverPath, int serverCpu, int rooms, int threads, double warmupSeconds,
                   double seconds) {
  StepResult result;
  result.rooms = rooms;
  std::uint16_t port = 0;
  const pid_t server = StartServer(serverPath, serverCpu, port);
  if (server <= 0 || port == 0) {
    std::fprintf(stderr, "rooms_load: server did not start\n");
    return result;
  }

  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>());
  const int clients = rooms * 4;
  for (int i = 0; i < clients; ++i) {
    Worker& w = *workers[static_cast<std::size_t>((i / 4) % threads)];  // a room's clients share a thread
    auto c = std::make_unique<BenchClient>();
    BenchClient* raw = c.get();
    c->client.SetLogSink([](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Error) std::fprintf(stderr, "client: %.*s\n", static_cast<int>(text.size()), text.data());
    });
    c->client.SetSerializationRate(20);
    Worker* worker = &w;
    c->client.SetInstantiateHandler([worker](NetworkView& view) {
      view.SetObserver([worker](SerializationStream& s, const MessageInfo&) {
        if (s.IsWriting()) return WriteRecord(s);
        const std::int64_t sent = AsInt(s.ReceiveNext());
        if (worker->measuring) {
          worker->streamLatency.Add(NowMicros() - sent);
          ++worker->streamsReceived;
        }
      });
      view.RegisterRpc("Ping", [worker](const Values& args, const MessageInfo&) {
        if (worker->measuring && !args.empty()) {
          worker->callLatency.Add(NowMicros() - AsInt(args[0]));
          ++worker->callsReceived;
        }
      });
    });
    c->client.callbacks.onConnectedToMaster = [raw, i] {
      raw->connected = true;
      RoomOptions options;
      options.maxPlayers = 4;
      raw->client.JoinOrCreateRoom(fmt::format("bench-{}", i / 4), options);
    };
    c->client.callbacks.onJoinedRoom = [raw] {
      raw->player = raw->client.Instantiate("MultiplayerCharacters/TeamA/male_1", Vec3{}, Quat{});
    };
    c->client.callbacks.onJoinRoomFailed = [raw](ReturnCode, const std::string&) { raw->failed = true; };
    c->client.callbacks.onCreateRoomFailed = [raw](ReturnCode, const std::string&) { raw->failed = true; };
    c->client.callbacks.onDisconnected = [raw](DisconnectReason) { raw->failed = true; };
    w.clients.push_back(std::move(c));
  }

  std::atomic<bool> stop{false};
  std::atomic<int> inRoom{0};
  std::vector<std::thread> pool;
  for (auto& wp : workers) {
    pool.emplace_back([&, w = wp.get()] {
      std::size_t connectNext = 0;
      bool counted = false;
      while (!stop) {
        const auto loopStart = Clock::now();
        // Connect gradually so the server's accept queue is not flooded.
        for (int k = 0; k < 20 && connectNext < w->clients.size(); ++k, ++connectNext) {
          w->clients[connectNext]->client.Connect("127.0.0.1", port, fmt::format("bench-user-{}", connectNext));
        }
        const std::int64_t now = NowMicros();
        bool allIn = connectNext == w->clients.size();
        for (auto& c : w->clients) {
          c->client.Service();
          if (c->player != nullptr && now >= c->nextCallMicros) {
            if (c->nextCallMicros != 0) c->player->Rpc("Ping", RpcTarget::Others, {NowMicros()});
            c->nextCallMicros = now + 1'000'000 - static_cast<std::int64_t>(c->client.LocalActorNumber()) * 1000;
          }
          c->client.SendOutgoing();
          allIn = allIn && c->player != nullptr;
        }
        if (allIn && !counted) {
          counted = true;
          ++inRoom;
        }
        const double loopMs = std::chrono::duration<double, std::milli>(Clock::now() - loopStart).count();
        if (w->measuring) w->maxLoopMs = std::max(w->maxLoopMs, loopMs);
        if (loopMs < 1.0) std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
  }

  const auto joinDeadline = Clock::now() + std::chrono::seconds(60);
  while (inRoom < threads && Clock::now() < joinDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (inRoom < threads) {
    std::fprintf(stderr, "rooms_load: not every client got into its room within 60 s\n");
  } else {
    std::this_thread::sleep_for(std::chrono::duration<double>(warmupSeconds));
    std::uint64_t sent0 = 0, recv0 = 0;
    for (auto& w : workers)
      for (auto& c : w->clients) sent0 += c->client.BytesSent(), recv0 += c->client.BytesReceived();
    const double cpu0 = ProcessCpuSeconds(server);
    for (auto& w : workers) w->measuring = true;
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    for (auto& w : workers) w->measuring = false;
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu1 = ProcessCpuSeconds(server);
    std::uint64_t sent1 = 0, recv1 = 0;
    for (auto& w : workers)
      for (auto& c : w->clients) sent1 += c->client.BytesSent(), recv1 += c->client.BytesReceived();

    Histogram streams, calls;
    std::uint64_t streamCount = 0, callCount = 0;
    for (auto& w : workers) {
      streams.Merge(w->streamLatency);
      calls.Merge(w->callLatency);
      streamCount += w->streamsReceived;
      callCount += w->callsReceived;
      result.maxLoopMs = std::max(result.maxLoopMs, w->maxLoopMs);
    }
    result.p50 = streams.PercentileMs(0.50);
    result.p99 = streams.PercentileMs(0.99);
    result.max = static_cast<double>(streams.maxMicros) / 1000.0;
    result.callP99 = calls.PercentileMs(0.99);
    result.streamsPerSec = static_cast<double>(streamCount) / elapsed;
    result.callsPerSec = static_cast<double>(callCount) / elapsed;
    result.upPerClient = static_cast<double>(sent1 - sent0) / elapsed / clients;
    result.downPerClient = static_cast<double>(recv1 - recv0) / elapsed / clients;
    result.serverCpu = (cpu1 - cpu0) / elapsed * 100.0;
    result.ok = true;
  }
  stop = true;
  for (auto& t : pool) t.join();
  workers.clear();
  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Load generator for pickleball-rooms on loopback"};
  std::vector<int> roomCounts = {100, 250, 500, 1000};
  int threads = 8;
  int serverCpu = -1;
  double warmup = 3, seconds = 10;
  std::string serverPath = ROOMS_SERVER_PATH;
  app.add_option("--rooms", roomCounts, "room counts to run, one step each")->delimiter(',')->capture_default_str();
  app.add_option("--threads", threads, "client threads")->capture_default_str();
  app.add_option("--server-cpu", serverCpu, "CPU the server is pinned to (-1: the last one)")->capture_default_str();
  app.add_option("--warmup", warmup, "seconds before measuring")->capture_default_str();
  app.add_option("--seconds", seconds, "seconds measured per step")->check(CLI::Range(1.0, 120.0))->capture_default_str();
  app.add_option("--server", serverPath, "pickleball-rooms binary")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  if (serverCpu < 0) serverCpu = static_cast<int>(std::thread::hardware_concurrency()) - 1;

  fmt::print("{:>6} {:>7} {:>10} {:>9} {:>8} {:>8} {:>8} {:>9} {:>10} {:>10} {:>8} {:>8}\n", "rooms", "clients",
             "streams/s", "calls/s", "p50 ms", "p99 ms", "max ms", "call p99", "up B/s/cl", "down B/s/cl", "srv cpu",
             "loop ms");
  bool allOk = true;
  for (int rooms : roomCounts) {
    const StepResult r = RunStep(serverPath, serverCpu, rooms, threads, warmup, seconds);
    allOk = allOk && r.ok;
    if (!r.ok) {
      fmt::print("{:>6} failed\n", rooms);
      continue;
    }
    fmt::print("{:>6} {:>7} {:>10.0f} {:>9.0f} {:>8.2f} {:>8.2f} {:>8.2f} {:>9.2f} {:>10.0f} {:>10.0f} {:>7.0f}% {:>8.2f}\n",
               r.rooms, r.rooms * 4, r.streamsPerSec, r.callsPerSec, r.p50, r.p99, r.max, r.callP99, r.upPerClient,
               r.downPerClient, r.serverCpu, r.maxLoopMs);
    std::fflush(stdout);
  }
  return allOk ? 0 : 1;
}
