// Load generator for pickleball-rooms: N doubles rooms of four clients on
// loopback, each client streaming its player at 20 Hz and sending one remote
// call a second, against a server process pinned to one core. The clients
// are event-driven, as on a phone: each thread waits on its clients'
// sockets (epoll) and services a client only when its socket is readable or
// its next record is due. Reports, per room count, the relay latency (send
// to receive, through the server) at p50/p99/p99.9, the share of stream
// records lost, delivered rates, bytes per second per client, the server's
// CPU use and its peak memory.
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <sched.h>
#include <signal.h>
#include <sys/epoll.h>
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
#include <unordered_map>
#include <vector>

#include "engine/net/rooms/RoomClient.h"

namespace {

using namespace engine::rooms;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kSendIntervalMicros = 50'000;  // 20 Hz
constexpr std::int64_t kCallIntervalMicros = 1'000'000;

// A monotonic clock. Sender and receiver run in this same process, so a send time read here can be
// subtracted from a receive time directly.
std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Latency histogram in 10 µs buckets up to 2 s.
struct Histogram {
  static constexpr std::size_t kBuckets = 200000;
  // One slot more than kBuckets: the last one collects everything from 2 s upwards, so a very late
  // sample is still counted.
  std::vector<std::uint64_t> buckets = std::vector<std::uint64_t>(kBuckets + 1, 0);
  std::uint64_t count = 0;
  std::int64_t maxMicros = 0;
  // A negative time counts as 0. 1,234 µs goes to bucket 123, which covers 1,230 to 1,239 µs. The
  // maximum is kept unrounded and beyond the 2 s limit.
  void Add(std::int64_t micros) {
    if (micros < 0) micros = 0;
    buckets[std::min<std::size_t>(static_cast<std::size_t>(micros / 10), kBuckets)]++;
    ++count;
    maxMicros = std::max(maxMicros, micros);
  }
  // Adds bucket by bucket, which relies on both histograms having the same fixed size.
  void Merge(const Histogram& o) {
    for (std::size_t i = 0; i < buckets.size(); ++i) buckets[i] += o.buckets[i];
    count += o.count;
    maxMicros = std::max(maxMicros, o.maxMicros);
  }
  // Walks up the buckets until more than p * count samples have been seen and returns that
  // bucket's upper edge. With 100 samples and p = 0.5 it looks for the 51st; if that lies in
  // bucket 123 the answer is 1.24 ms. An empty histogram gives 0.
  double PercentileMs(double p) const {
    if (count == 0) return 0;
    const auto target = static_cast<std::uint64_t>(p * static_cast<double>(count));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
      seen += buckets[i];
      if (seen > target) return static_cast<double>(i + 1) * 0.01;
    }
    // Reached when no bucket exceeds the target, as with p = 1, where the target equals the count.
    return static_cast<double>(kBuckets) * 0.01;
  }
};

struct Worker;

// The handlers installed by SetUp keep this object's address, so it lives behind a unique_ptr and
// must not move. inRoom is atomic because the main thread counts it while the worker thread is
// running.
struct BenchClient {
  RoomClient client;
  Worker* worker = nullptr;
  NetworkView* player = nullptr;  // none once the view is gone
  std::atomic<bool> inRoom{false};
  std::int64_t nextSendMicros = 0, nextCallMicros = 0;
  std::int64_t recordCounter = 0;
  std::unordered_map<std::uint32_t, std::int64_t> lastRecordFrom;  // by remote view
};

// Histograms and plain counters are written by the worker's thread and read by RunStep only after
// that thread is joined. The main thread switches measuring while the worker runs, hence the
// atomic.
struct Worker {
  std::vector<std::unique_ptr<BenchClient>> clients;
  Histogram streamLatency, callLatency;
  std::atomic<bool> measuring{false};
  std::uint64_t streamsReceived = 0, streamsLost = 0, callsReceived = 0;
  std::atomic<int> disconnects{0}, failedJoins{0};
};

// Forks the server with its standard output on a pipe and takes the port from the number after the
// first colon it prints. The port is 0 if nothing usable arrives, and the pid is -1 if the pipe or
// the fork fails, so the caller has to check both.
pid_t StartServer(const std::string& path, int cpu, std::uint16_t& port) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    // Affinity survives exec, so setting it here in the child pins the server without its
    // cooperation.
    if (cpu >= 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(cpu, &set);
      sched_setaffinity(0, sizeof set, &set);
    }
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    // Every client comes from 127.0.0.1, so the per-address caps are off.
    execl(path.c_str(), path.c_str(), "--port", "0", "--stats-port", "-1", "--stats-interval", "0", "--log-level",
          "error", "--allow-unverified-users", "--max-peers", "4000", "--max-rooms", "2000", "--max-peers-per-address",
          "0", "--max-half-open-per-address", "64", static_cast<char*>(nullptr));
    // Reached only when execl fails. The child's end of the pipe then closes, the parent reads
    // nothing and reports port 0. _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would not see end of file when the
  // child dies without printing.
  close(fds[1]);
  char buf[128] = {};
  const ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  const char* colon = n > 0 ? std::strchr(buf, ':') : nullptr;
  port = colon ? static_cast<std::uint16_t>(std::atoi(colon + 1)) : 0;
  return pid;
}

// User plus system time since the process started, so a load figure needs the difference of two
// calls. At 100 ticks a second, utime 120 and stime 30 give 1.5 s. An unreadable file gives 0.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat(fmt::format("/proc/{}/stat", pid));
  std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name before this point stands in parentheses and may itself hold spaces or
  // brackets, so fields are counted from the last closing one. Skipping two characters lands on
  // field 3, where the loop starts.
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

// The kernel's high-water mark of resident memory, given in kB. It has to be read while the server
// is still running; without the line the result is 0.
double PeakMemoryMb(pid_t pid) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

// The order must match ReadRecord, which takes the first two values and leaves the rest as payload
// of realistic size. The counter is raised before it is sent, so the first record carries 1 and 0
// can mean "none seen yet".
void WriteRecord(BenchClient& c, SerializationStream& s) {
  // The send time and a counter, then the nine values of the game's player record.
  s.SendNext(NowMicros());
  s.SendNext(++c.recordCounter);
  s.SendNext(0.5f), s.SendNext(-0.25f), s.SendNext(0.1f), s.SendNext(0.9f);
  s.SendNext(Vec3{1.0f, 0.0f, -3.5f});
  s.SendNext(Quat{0, 0.7071f, 0, 0.7071f});
  s.SendNext(true), s.SendNext(false), s.SendNext(false);
}

void ReadRecord(BenchClient& c, SerializationStream& s, const MessageInfo& info) {
  Worker& w = *c.worker;
  const std::int64_t sent = AsInt(s.ReceiveNext());
  const std::int64_t counter = AsInt(s.ReceiveNext());
  // A view not met before gets a fresh entry of 0.
  std::int64_t& last = c.lastRecordFrom[info.viewId];
  if (w.measuring) {
    w.streamLatency.Add(NowMicros() - sent);
    ++w.streamsReceived;
    // A jump in the counter is a loss: after 7, receiving 10 adds 2. The first record from a view
    // has nothing to compare with and adds none.
    if (last != 0 && counter > last + 1) w.streamsLost += static_cast<std::uint64_t>(counter - last - 1);
  }
  // Updated outside the measured window too, so records missed during warm-up are not charged to
  // it. Taking the maximum keeps a late record from moving the mark back: 8 after 10 leaves 10.
  last = std::max(last, counter);
}

// Installs all handlers on one client. RunStep calls it before the worker threads start, so they
// are in place when RunWorker connects.
void SetUp(BenchClient& c, int index) {
  c.client.SetLogSink([](LogLevel level, std::string_view text) {
    if (level >= LogLevel::Error) std::fprintf(stderr, "client: %.*s\n", static_cast<int>(text.size()), text.data());
  });
  // The bench decides when a record goes out; every SendOutgoing call writes one.
  c.client.SetSerializationRate(1000);
  BenchClient* raw = &c;
  // Runs for the client's own view and for remote ones. Both get the same observer, and the
  // stream's direction decides whether a record is written or read.
  c.client.SetInstantiateHandler([raw](NetworkView& view) {
    view.SetObserver([raw](SerializationStream& s, const MessageInfo& info) {
      if (s.IsWriting()) return WriteRecord(*raw, s);
      ReadRecord(*raw, s, info);
    });
    // The argument is the sender's clock at the time of the call, as put there by RunWorker. Calls
    // without an argument or outside the measured window are ignored.
    view.RegisterRpc("Ping", [raw](const Values& args, const MessageInfo&) {
      if (raw->worker->measuring && !args.empty()) {
        raw->worker->callLatency.Add(NowMicros() - AsInt(args[0]));
        ++raw->worker->callsReceived;
      }
    });
    // RunWorker uses player on each pass, so the pointer has to be cleared as soon as the client's
    // own view is destroyed.
    if (view.IsMine()) view.SetDestroyedHandler([raw] { raw->player = nullptr; });
  });
  // Clients 0 to 3 ask for bench-0, 4 to 7 for bench-1, and so on. Join-or-create lets whichever
  // of the four arrives first open the room.
  c.client.callbacks.onConnectedToMaster = [raw, index] {
    RoomOptions options;
    options.maxPlayers = 4;
    raw->client.JoinOrCreateRoom(fmt::format("bench-{}", index / 4), options);
  };
  c.client.callbacks.onJoinedRoom = [raw, index] {
    raw->player = raw->client.Instantiate("MultiplayerCharacters/TeamA/male_1", Vec3{}, Quat{});
    // A failed instantiation leaves the client counted as not in, even though the room was joined.
    raw->inRoom = raw->player != nullptr;
    // Spread the clients' send times over the interval, as real phones are.
    const std::int64_t now = NowMicros();
    // Client 50 starts 49,850 µs into the interval and client 51 wraps round to 847 µs, so
    // neighbours do not send together.
    raw->nextSendMicros = now + (index * 997) % kSendIntervalMicros;
    // The first call comes at least one full interval after joining, with its own spread over the
    // second.
    raw->nextCallMicros = now + kCallIntervalMicros + (index * 7919) % kCallIntervalMicros;
  };
  auto failed = [raw](ReturnCode, const std::string&) { ++raw->worker->failedJoins; };
  c.client.callbacks.onJoinRoomFailed = failed;
  c.client.callbacks.onCreateRoomFailed = failed;
  // With player cleared the worker stops sending records for this client, and it drops out of the
  // clientsIn count.
  c.client.callbacks.onDisconnected = [raw](DisconnectReason) {
    raw->player = nullptr;  // the view went with the connection
    raw->inRoom = false;
    ++raw->worker->disconnects;
  };
}

// How a client thread waits. Socket: blocked in epoll until one of its
// sockets is readable, woken by every datagram while idle. Tick: the same
// epoll set looked at every millisecond, so datagrams that arrive together
// cost one wake-up, as a phone's network interface coalesces interrupts.
enum class Wake { Socket, Tick };

// One thread's loop: connect a few clients, wait, service the readable ones, then send whatever is
// due. It adds one to threadsIn, once, when all its clients are in a room at the same time; a
// worker without clients does so on its first pass.
void RunWorker(Worker& w, std::uint16_t port, const std::atomic<bool>& stop, std::atomic<int>& threadsIn,
               const cpu_set_t* cpus, Wake wake) {
  // Keeps the load off the server's core. Process id 0 means the calling thread, so each worker
  // has to do this for itself.
  if (cpus != nullptr) sched_setaffinity(0, sizeof *cpus, cpus);
  const int epoll = epoll_create1(EPOLL_CLOEXEC);
  std::size_t connectNext = 0;
  bool counted = false;
  std::vector<epoll_event> events(512);
  while (!stop) {
    // Connect gradually so that the handshakes stay under the server's half-open bound.
    for (int k = 0; k < 2 && connectNext < w.clients.size(); ++k, ++connectNext) {
      BenchClient& c = *w.clients[connectNext];
      c.client.Connect("127.0.0.1", port, fmt::format("bench-user-{}", connectNext));
      epoll_event e{};
      e.events = EPOLLIN;
      // The client's index comes back with each event, so a readable socket leads straight to its
      // client without a search.
      e.data.u64 = connectNext;
      epoll_ctl(epoll, EPOLL_CTL_ADD, c.client.SocketHandle(), &e);
      c.client.SendOutgoing();
    }
    // Tick mode sleeps and then polls without blocking. Socket mode blocks for at most 1 ms, so
    // that a record falling due is sent on time even when no datagram arrives.
    if (wake == Wake::Tick) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int ready = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), wake == Wake::Tick ? 0 : 1);
    for (int i = 0; i < ready; ++i) w.clients[events[i].data.u64]->client.Service();
    const std::int64_t now = NowMicros();
    // Cannot be true before the last connection has been started, and any client outside a room
    // clears it below.
    bool allIn = connectNext == w.clients.size();
    for (std::size_t i = 0; i < connectNext; ++i) {
      BenchClient& c = *w.clients[i];
      allIn = allIn && c.inRoom;
      // Adding the index staggers the turns: client 3 is serviced in milliseconds that leave 17
      // when divided by 20, client 4 in those that leave 16.
      if (c.player == nullptr) {
        // Still joining: its handshake and operations need servicing now and then.
        if ((now / 1000 + static_cast<std::int64_t>(i)) % 20 == 0) c.client.Service(), c.client.SendOutgoing();
        continue;
      }
      if (now < c.nextSendMicros) continue;
      // Steps from the planned time, not from now, so the 20 Hz rate does not drift. After a stall
      // the backlog is cut to one interval: with a plan of 1.00 s and now at 2.00 s, the next time
      // is 1.95 s, and the rest is not made up in a burst.
      c.nextSendMicros = std::max(c.nextSendMicros + kSendIntervalMicros, now - kSendIntervalMicros);
      // Tested only when a record is due, so the call is queued before the same SendOutgoing that
      // writes the record.
      if (now >= c.nextCallMicros) {
        c.nextCallMicros += kCallIntervalMicros;
        c.player->Rpc("Ping", RpcTarget::Others, {NowMicros()});
      }
      c.client.SendOutgoing();
    }
    if (allIn && !counted) {
      counted = true;
      ++threadsIn;
    }
  }
  close(epoll);
}

// The defaults stand when the server does not start; measured tells that case from a real row of
// zeros.
struct StepResult {
  int rooms = 0, clientsIn = 0, disconnects = 0, failedJoins = 0;
  double p50 = 0, p99 = 0, p999 = 0, max = 0, callP99 = 0, lossPercent = 0;
  double streamsPerSec = 0, callsPerSec = 0, upPerClient = 0, downPerClient = 0, serverCpu = 0, serverPeakMb = 0;
  bool measured = false;
};

// Runs one room count from start to finish: start the server, connect the clients, warm up,
// measure between two readings of the counters, stop the threads, merge, shut the server down.
// Each step has a fresh server, so peak memory belongs to that step alone.
StepResult RunStep(const std::string& serverPath, int serverCpu, int rooms, int threads, double warmupSeconds,
                   double seconds, Wake wake) {
  StepResult result;
  result.rooms = rooms;
  std::uint16_t port = 0;
  const pid_t server = StartServer(serverPath, serverCpu, port);
  if (server <= 0 || port == 0) {
    std::fprintf(stderr, "rooms_load: server did not start\n");
    return result;
  }
  cpu_set_t clientCpus;
  CPU_ZERO(&clientCpus);
  for (int cpu = 0; cpu < static_cast<int>(std::thread::hardware_concurrency()); ++cpu) {
    if (cpu != serverCpu) CPU_SET(cpu, &clientCpus);
  }

  // Worker holds atomics and cannot be moved, so the vector holds pointers.
  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>());
  const int clients = rooms * 4;
  for (int i = 0; i < clients; ++i) {
    // With 8 threads, client 37 is in room 9 and goes to worker 1. With fewer rooms than threads,
    // some workers stay empty.
    Worker& w = *workers[static_cast<std::size_t>((i / 4) % threads)];  // a room's clients share a thread
    auto c = std::make_unique<BenchClient>();
    c->worker = &w;
    SetUp(*c, i);
    w.clients.push_back(std::move(c));
  }

  // The threads hold references to these two, so they must be joined before this function returns.
  std::atomic<bool> stop{false};
  std::atomic<int> threadsIn{0};
  std::vector<std::thread> pool;
  for (auto& wp : workers) {
    // w is copied into the closure because wp refers to another worker on the next turn of the
    // loop.
    pool.emplace_back([&, w = wp.get()] { RunWorker(*w, port, stop, threadsIn, serverCpu >= 0 ? &clientCpus : nullptr, wake); });
  }

  // Running out of time does not abort the step: it is measured with the clients that got in, and
  // clientsIn shows the shortfall.
  const auto joinDeadline = Clock::now() + std::chrono::seconds(60);
  while (threadsIn < threads && Clock::now() < joinDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::duration<double>(warmupSeconds));
  // Sums one figure over all clients of all workers.
  auto total = [&](auto field) {
    std::uint64_t sum = 0;
    for (auto& w : workers)
      for (auto& c : w->clients) sum += field(*c);
    return sum;
  };
  result.clientsIn = static_cast<int>(total([](BenchClient& c) { return c.inRoom ? 1u : 0u; }));
  const std::uint64_t sent0 = total([](BenchClient& c) { return c.client.BytesSent(); });
  const std::uint64_t recv0 = total([](BenchClient& c) { return c.client.BytesReceived(); });
  const double cpu0 = ProcessCpuSeconds(server);
  // Switched on after the baseline readings of bytes and CPU time, and off again before the
  // closing ones.
  for (auto& w : workers) w->measuring = true;
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  for (auto& w : workers) w->measuring = false;
  // Rates are divided by the time that really passed, since a sleep can run over.
  const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  // Read before the threads stop, so the CPU time of the shutdown stays out of the result.
  const double cpu1 = ProcessCpuSeconds(server);
  result.serverPeakMb = PeakMemoryMb(server);
  stop = true;
  // From here on the workers' plain counters and histograms can be read without locking.
  for (auto& t : pool) t.join();
  const std::uint64_t sent1 = total([](BenchClient& c) { return c.client.BytesSent(); });
  const std::uint64_t recv1 = total([](BenchClient& c) { return c.client.BytesReceived(); });

  // Percentiles of separate workers cannot be averaged, so the buckets are added up first and the
  // percentiles taken from the sum.
  Histogram streams, calls;
  std::uint64_t streamCount = 0, lost = 0, callCount = 0;
  for (auto& w : workers) {
    streams.Merge(w->streamLatency);
    calls.Merge(w->callLatency);
    streamCount += w->streamsReceived;
    lost += w->streamsLost;
    callCount += w->callsReceived;
    result.disconnects += w->disconnects;
    result.failedJoins += w->failedJoins;
  }
  result.p50 = streams.PercentileMs(0.50);
  result.p99 = streams.PercentileMs(0.99);
  result.p999 = streams.PercentileMs(0.999);
  result.max = static_cast<double>(streams.maxMicros) / 1000.0;
  result.callP99 = calls.PercentileMs(0.99);
  // Lost records as a share of those expected: 9,990 received and 10 lost give 0.1 %. With no
  // records at all it is 0, not a division by zero.
  result.lossPercent = streamCount + lost == 0 ? 0 : 100.0 * static_cast<double>(lost) / static_cast<double>(streamCount + lost);
  result.streamsPerSec = static_cast<double>(streamCount) / elapsed;
  result.callsPerSec = static_cast<double>(callCount) / elapsed;
  result.upPerClient = static_cast<double>(sent1 - sent0) / elapsed / clients;
  result.downPerClient = static_cast<double>(recv1 - recv0) / elapsed / clients;
  // 100 means one core fully busy.
  result.serverCpu = (cpu1 - cpu0) / elapsed * 100.0;
  result.measured = true;
  // Destroys the clients while the server is still up; waitpid then reaps the process, so none is
  // left behind for the next step.
  workers.clear();
  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
  return result;
}

}  // namespace

// Returns 0 when all clients of each step were in and none was disconnected, 1 when a step fell
// short or its server did not start, and 2 for a room count out of range.
int main(int argc, char** argv) {
  CLI::App app{"Load generator for pickleball-rooms on loopback"};
  std::vector<int> roomCounts = {100, 250, 500, 750, 1000};
  int threads = 8;
  int serverCpu = -1;
  double warmup = 3, seconds = 10;
  std::string serverPath = ROOMS_SERVER_PATH;
  std::string wakeName = "socket";
  app.add_option("--rooms", roomCounts, "room counts to run, one step each")->delimiter(',')->capture_default_str();
  app.add_option("--threads", threads, "client threads")->check(CLI::Range(1, 64))->capture_default_str();
  app.add_option("--server-cpu", serverCpu, "CPU the server is pinned to (-1: the last one)")->capture_default_str();
  app.add_option("--warmup", warmup, "seconds before measuring")->check(CLI::Range(0.0, 60.0))->capture_default_str();
  app.add_option("--seconds", seconds, "seconds measured per step")->check(CLI::Range(1.0, 120.0))->capture_default_str();
  app.add_option("--server", serverPath, "pickleball-rooms binary")->capture_default_str();
  app.add_option("--client-wake", wakeName, "socket: a client thread wakes for every datagram; tick: every millisecond")
      ->check(CLI::IsMember({"socket", "tick"}))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  for (int rooms : roomCounts) {
    // 1,000 rooms of four are 4,000 clients, the same number that StartServer passes as
    // --max-peers. All counts are checked before the first step runs.
    if (rooms < 1 || rooms > 1000) {
      std::fprintf(stderr, "rooms_load: room counts from 1 to 1000 (4,000 clients)\n");
      return 2;
    }
  }
  // If the number of CPUs is unknown it is reported as 0, serverCpu stays -1, and neither the
  // server nor the clients are pinned.
  if (serverCpu < 0) serverCpu = static_cast<int>(std::thread::hardware_concurrency()) - 1;

  fmt::print("{:>6} {:>7} {:>7} {:>10} {:>8} {:>8} {:>8} {:>9} {:>8} {:>8} {:>9} {:>10} {:>10} {:>8} {:>9} {:>6}\n", "rooms",
             "clients", "in", "streams/s", "calls/s", "p50 ms", "p99 ms", "p99.9 ms", "max ms", "lost %", "call p99",
             "up B/s/cl", "down B/s/cl", "srv cpu", "srv MB", "disc");
  bool allIn = true;
  for (int rooms : roomCounts) {
    const StepResult r =
        RunStep(serverPath, serverCpu, rooms, threads, warmup, seconds, wakeName == "tick" ? Wake::Tick : Wake::Socket);
    if (!r.measured) {
      fmt::print("{:>6} server did not start\n", rooms);
      allIn = false;
      continue;
    }
    allIn = allIn && r.clientsIn == rooms * 4 && r.disconnects == 0;
    fmt::print("{:>6} {:>7} {:>7} {:>10.0f} {:>8.0f} {:>8.2f} {:>8.2f} {:>9.2f} {:>8.2f} {:>8.3f} {:>9.2f} {:>10.0f} {:>10.0f} "
               "{:>7.0f}% {:>9.1f} {:>6}\n",
               r.rooms, r.rooms * 4, r.clientsIn, r.streamsPerSec, r.callsPerSec, r.p50, r.p99, r.p999, r.max,
               r.lossPercent, r.callP99, r.upPerClient, r.downPerClient, r.serverCpu, r.serverPeakMb, r.disconnects);
    if (r.failedJoins > 0) fmt::print("       {} joins refused\n", r.failedJoins);
    // Shows each row as soon as its step ends, even when the output goes to a file or a pipe.
    std::fflush(stdout);
  }
  return allIn ? 0 : 1;
}
