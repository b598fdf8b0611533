// pickleball-rooms: the room-based real-time multiplayer service.
#include <CLI/CLI.hpp>
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/rooms/LogSink.h"
#include "engine/net/rooms/Protocol.h"
#include "engine/net/rooms/RoomClient.h"
#include "server/rooms/EnetServer.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

// Asks a running server for its counters and prints them as one JSON line.
int QueryStats(const std::string& target) {
  const std::size_t colon = target.rfind(':');
  if (colon == std::string::npos) {
    std::fprintf(stderr, "pickleball-rooms: --query-stats wants HOST:PORT\n");
    return 2;
  }
  const std::string host = target.substr(0, colon);
  const int port = std::atoi(target.c_str() + colon + 1);
  engine::rooms::RoomClient client;
  client.SetLogSink([](engine::rooms::LogLevel level, std::string_view text) {
    if (level >= engine::rooms::LogLevel::Warning) {
      std::fprintf(stderr, "pickleball-rooms: %.*s\n", static_cast<int>(text.size()), text.data());
    }
  });
  std::string json;
  client.callbacks.onConnectedToMaster = [&] { client.RequestStats(); };
  client.callbacks.onStats = [&](const std::string& text) { json = text; };
  if (port <= 0 || port > 65535 || !client.Connect(host, static_cast<std::uint16_t>(port), "operator")) return 1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (json.empty() && std::chrono::steady_clock::now() < deadline) {
    client.Service();
    client.SendOutgoing();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (json.empty()) {
    std::fprintf(stderr, "pickleball-rooms: no answer from %s\n", target.c_str());
    return 1;
  }
  std::printf("%s\n", json.c_str());
  return 0;
}

engine::rooms::LogLevel ParseLevel(const std::string& name) {
  using engine::rooms::LogLevel;
  if (name == "debug") return LogLevel::Debug;
  if (name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  return LogLevel::Info;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Room-based real-time multiplayer service of the pickleball game"};
  std::string bind = "127.0.0.1";
  std::uint16_t port = engine::rooms::kDefaultPort;
  double statsSeconds = 10.0;
  std::string logLevel = "info";
  std::string logFile;
  pickleball::rooms::ServerLimits limits;
  app.add_option("--bind", bind, "IPv4 address to listen on (0.0.0.0 for every interface)")->capture_default_str();
  app.add_option("--port", port, "UDP port; 0 lets the system choose")->capture_default_str();
  app.add_option("--stats-interval", statsSeconds, "seconds between stats lines; 0 turns them off")->capture_default_str();
  app.add_option("--log-level", logLevel, "debug, info, warning or error")
      ->check(CLI::IsMember({"debug", "info", "warning", "error"}))
      ->capture_default_str();
  app.add_option("--log-file", logFile, "append the log to this file instead of stderr");
  app.add_option("--max-peers", limits.maxPeers)->capture_default_str();
  app.add_option("--max-rooms", limits.maxRooms)->capture_default_str();
  app.add_option("--max-players-per-room", limits.maxPlayersPerRoom)->check(CLI::Range(1, 255))->capture_default_str();
  app.add_option("--max-packet-bytes", limits.maxPacketBytes)->check(CLI::Range(256, 64 * 1024))->capture_default_str();
  app.add_option("--max-messages-per-second", limits.maxMessagesPerSecond)->capture_default_str();
  app.add_option("--max-properties-per-room", limits.maxPropertiesPerRoom)->capture_default_str();
  app.add_option("--max-property-bytes", limits.maxPropertyBytes)->capture_default_str();
  app.add_option("--max-objects-per-room", limits.maxObjectsPerRoom)->capture_default_str();
  app.add_option("--max-buffered-calls-per-room", limits.maxBufferedCallsPerRoom)->capture_default_str();
  app.add_option("--max-buffered-bytes-per-room", limits.maxBufferedBytesPerRoom)->capture_default_str();
  app.add_option("--max-player-ttl-ms", limits.maxPlayerTtlMs)->capture_default_str();
  app.add_option("--hello-timeout-ms", limits.helloTimeoutMs, "drop a peer that has not said hello by then")
      ->capture_default_str();
  app.add_option("--peer-timeout-ms", limits.peerTimeoutMs, "give up a peer that stays silent this long")
      ->check(CLI::Range(1000u, 120000u))
      ->capture_default_str();
  std::string queryStats;
  app.add_option("--query-stats", queryStats, "print the counters of the server at HOST:PORT and exit");
  app.set_version_flag("--version", std::string(PICKLEBALL_VERSION));
  CLI11_PARSE(app, argc, argv);
  if (!queryStats.empty()) return QueryStats(queryStats);

  std::FILE* logOut = stderr;
  if (!logFile.empty()) {
    logOut = std::fopen(logFile.c_str(), "a");
    if (logOut == nullptr) {
      std::fprintf(stderr, "pickleball-rooms: cannot open log file %s\n", logFile.c_str());
      return 1;
    }
  }
  const engine::rooms::LogLevel threshold = ParseLevel(logLevel);
  auto log = [logOut, threshold](engine::rooms::LogLevel level, std::string_view text) {
    if (level < threshold) return;
    const auto now = std::chrono::system_clock::now();
    fmt::print(logOut, "{:%Y-%m-%dT%H:%M:%S}Z {} {}\n", fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
               engine::rooms::LevelName(level), text);
    std::fflush(logOut);
  };

  pickleball::rooms::EnetServer server(limits, log);
  if (!server.Listen(bind, port)) return 1;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The first line on stdout tells scripts and tests where to connect.
  std::printf("listening on %s:%u\n", bind.c_str(), static_cast<unsigned>(server.BoundPort()));
  std::fflush(stdout);
  log(engine::rooms::LogLevel::Info, fmt::format("pickleball-rooms {} listening on {}:{}", PICKLEBALL_VERSION, bind,
                                                 server.BoundPort()));

  using Clock = std::chrono::steady_clock;
  auto lastStats = Clock::now();
  pickleball::rooms::ServerCounters previous = server.Service().Counters();
  while (!g_stop) {
    server.Poll(1);
    if (statsSeconds <= 0) continue;
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - lastStats).count();
    if (elapsed < statsSeconds) continue;
    const pickleball::rooms::ServerCounters& c = server.Service().Counters();
    log(engine::rooms::LogLevel::Info,
        fmt::format("stats rooms={} peers={} msg_in/s={:.0f} msg_out/s={:.0f} bytes_in/s={:.0f} bytes_out/s={:.0f} "
                    "dropped={} refused={} stale={}",
                    server.Service().RoomCount(), server.Service().PeerCount(),
                    (c.messagesIn - previous.messagesIn) / elapsed, (c.messagesOut - previous.messagesOut) / elapsed,
                    (c.bytesIn - previous.bytesIn) / elapsed, (c.bytesOut - previous.bytesOut) / elapsed,
                    c.peersDropped, c.refused, c.staleStreams));
    previous = c;
    lastStats = now;
  }
  log(engine::rooms::LogLevel::Info, "shutting down");
  server.Shutdown();
  if (logOut != stderr) std::fclose(logOut);
  return 0;
}
