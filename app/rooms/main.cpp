// pickleball-rooms: the room-based real-time multiplayer service.
#include <CLI/CLI.hpp>
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/rooms/LogSink.h"
#include "engine/net/rooms/Protocol.h"
#include "server/rooms/EnetServer.h"
#include "server/rooms/StatsEndpoint.h"
#include "server/rooms/TicketVerifier.h"

namespace {

// Links the signal handler to main's loop. It is atomic because a signal can arrive at any point
// of the loop.
std::atomic<bool> g_stop{false};

// Does nothing but set the flag: logging, closing files and shutting the server down are not
// allowed in a signal handler, so main does them once its loop ends.
void OnSignal(int) { g_stop = true; }

constexpr const char* kSecretVariable = "PICKLEBALL_ROOMS_TICKET_SECRET";
// Derived from the default room port, not from --port: a server started with another --port keeps
// this stats port unless --stats-port is given too.
constexpr std::uint16_t kDefaultStatsPort = engine::rooms::kDefaultPort + 1;

// Asks a running server's stats endpoint for its counters and prints them as one JSON line.
int QueryStats(const std::string& target) {
  // The last colon splits the target, so a host that contains colons itself stays whole:
  // "::1:7000" gives "::1" and 7000.
  const std::size_t colon = target.rfind(':');
  // A target without a colon gets port 0, and atoi gives 0 for text that does not start with a
  // number, so both end in the usage error below.
  const int port = colon == std::string::npos ? 0 : std::atoi(target.c_str() + colon + 1);
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "pickleball-rooms: --query-stats wants HOST:PORT (the server's --stats-port)\n");
    return 2;
  }
  // The range check above guarantees that the port fits into 16 bits.
  const std::string json =
      pickleball::rooms::StatsEndpoint::Query(target.substr(0, colon), static_cast<std::uint16_t>(port), 5000);
  // An empty reply counts as no answer. It exits with 1, while a malformed target exits with 2, so
  // scripts can tell them apart.
  if (json.empty()) {
    std::fprintf(stderr, "pickleball-rooms: no answer from %s\n", target.c_str());
    return 1;
  }
  std::printf("%s\n", json.c_str());
  return 0;
}

// The room ticket secret from --ticket-secret-file, else the environment;
// nothing when neither has one. The secret is never printed.
std::optional<std::string> TicketSecret(const std::string& file, std::string& error) {
  // There are three outcomes: a secret; nothing with error filled in, when a source was named but
  // is unusable; and nothing with error left alone, when no source was given. main relies on the
  // difference. A named file wins outright: the environment is not consulted, even if the file
  // turns out empty.
  std::string secret;
  if (!file.empty()) {
    // Binary mode keeps the secret's bytes as they are on every platform.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = "cannot read the ticket secret file " + file;
      return std::nullopt;
    }
    // Takes the whole file, then drops the line ends an editor leaves behind: "abc\r\n" becomes
    // "abc". Spaces and line breaks inside the text remain part of the secret.
    secret.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    // Also reached by a file that held nothing but line breaks, since they are gone by now.
    if (secret.empty()) error = "the ticket secret file " + file + " is empty";
  } else if (const char* fromEnvironment = std::getenv(kSecretVariable); fromEnvironment != nullptr) {
    secret = fromEnvironment;
    if (secret.empty()) error = std::string(kSecretVariable) + " is set but empty";
  }
  if (secret.empty()) return std::nullopt;
  return secret;
}

// The --log-level option accepts four names only, so the fallback at the end serves "info".
engine::rooms::LogLevel ParseLevel(const std::string& name) {
  using engine::rooms::LogLevel;
  if (name == "debug") return LogLevel::Debug;
  if (name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  return LogLevel::Info;
}

}  // namespace

// Exits with 2 when the secret or the --query-stats target is unusable, with 1 when a file, a port
// or a queried server fails, and with 0 after a signal has ended the loop.
int main(int argc, char** argv) {
  CLI::App app{"Room-based real-time multiplayer service of the pickleball game"};
  std::string bind = "127.0.0.1";
  std::uint16_t port = engine::rooms::kDefaultPort;
  double statsSeconds = 10.0;
  std::string logLevel = "info";
  std::string logFile;
  // The options below write straight into these fields and the locals around them.
  // capture_default_str puts the value held at that moment into the help text, so defaults have to
  // be set before an option is registered.
  pickleball::rooms::ServerLimits limits;
  app.add_option("--bind", bind, "IPv4 address to listen on (0.0.0.0 for every interface)")->capture_default_str();
  app.add_option("--port", port, "UDP port; 0 lets the system choose")->capture_default_str();
  app.add_option("--stats-interval", statsSeconds, "seconds between stats lines; 0 turns them off")->capture_default_str();
  app.add_option("--log-level", logLevel, "debug, info, warning or error")
      ->check(CLI::IsMember({"debug", "info", "warning", "error"}))
      ->capture_default_str();
  app.add_option("--log-file", logFile, "append the log to this file instead of stderr");
  std::string ticketSecretFile;
  bool allowUnverified = false;
  // An int rather than a 16-bit port, so that -1 can mean "off" beside 0 for "let the system
  // choose".
  int statsPort = kDefaultStatsPort;
  app.add_option("--ticket-secret-file", ticketSecretFile,
                 "file holding the secret room tickets are signed with (else PICKLEBALL_ROOMS_TICKET_SECRET)");
  app.add_flag("--allow-unverified-users", allowUnverified,
               "take every client for the user id it claims, without a room ticket (a LAN game with no backend)");
  app.add_option("--stats-port", statsPort, "UDP port on 127.0.0.1 answering --query-stats; 0 lets the system choose, "
                                            "-1 turns it off")
      ->check(CLI::Range(-1, 65535))
      ->capture_default_str();
  app.add_option("--max-peers", limits.maxPeers)->capture_default_str();
  app.add_option("--max-peers-per-address", limits.maxPeersPerAddress, "connections from one IP address; 0: no cap")
      ->capture_default_str();
  app.add_option("--max-half-open", limits.maxHalfOpen, "connection handshakes under way at once")->capture_default_str();
  app.add_option("--max-half-open-per-address", limits.maxHalfOpenPerAddress)->capture_default_str();
  app.add_option("--handshake-timeout-ms", limits.handshakeTimeoutMs, "give up a handshake not completed by then")
      ->check(CLI::Range(100u, 60000u))
      ->capture_default_str();
  app.add_option("--socket-buffer-bytes", limits.socketBufferBytes,
                 "receive and send buffer of the UDP socket (the kernel caps it at net.core.rmem_max)")
      ->check(CLI::Range(std::size_t{64 * 1024}, std::size_t{256} << 20))
      ->capture_default_str();
  app.add_option("--max-queued-bytes-per-peer", limits.maxQueuedBytesPerPeer,
                 "drop a peer with more than this waiting to be sent to it or acknowledged")
      ->check(CLI::Range(std::size_t{64 * 1024}, std::size_t{1} << 30))
      ->capture_default_str();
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
  app.add_option("--query-stats", queryStats, "print the counters of the server whose stats port is HOST:PORT and exit");
  app.set_version_flag("--version", std::string(PICKLEBALL_VERSION));
  // Returns from main by itself for --help, --version and invalid options.
  CLI11_PARSE(app, argc, argv);
  // Comes before the log file and the secret are looked at, so a query needs neither.
  if (!queryStats.empty()) return QueryStats(queryStats);

  std::FILE* logOut = stderr;
  if (!logFile.empty()) {
    // Append mode keeps the log of earlier runs across a restart.
    logOut = std::fopen(logFile.c_str(), "a");
    if (logOut == nullptr) {
      std::fprintf(stderr, "pickleball-rooms: cannot open log file %s\n", logFile.c_str());
      return 1;
    }
  }
  const engine::rooms::LogLevel threshold = ParseLevel(logLevel);
  // Holds logOut by value, so the file has to stay open for as long as the server may still log.
  auto log = [logOut, threshold](engine::rooms::LogLevel level, std::string_view text) {
    // Compares the enumerators directly, which relies on LogLevel being declared in rising order
    // of severity.
    if (level < threshold) return;
    const auto now = std::chrono::system_clock::now();
    // The trailing Z is right because gmtime yields UTC; to_time_t leaves whole seconds.
    fmt::print(logOut, "{:%Y-%m-%dT%H:%M:%S}Z {} {}\n", fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
               engine::rooms::LevelName(level), text);
    // Flushed line by line, so the log is complete up to the last event even if the process is
    // killed.
    std::fflush(logOut);
  };

  std::string secretError;
  const std::optional<std::string> secret = TicketSecret(ticketSecretFile, secretError);
  // Checked before --allow-unverified-users is considered: a secret source that is named but
  // unusable stops the start in either mode.
  if (!secretError.empty()) {
    std::fprintf(stderr, "pickleball-rooms: %s\n", secretError.c_str());
    return 2;
  }
  // Stays null with --allow-unverified-users, even when a secret is configured; the log line
  // further down uses that to tell the modes apart.
  std::shared_ptr<const pickleball::rooms::TicketVerifier> verifier;
  if (!allowUnverified) {
    if (!secret) {
      std::fprintf(stderr,
                   "pickleball-rooms: no room ticket secret: set %s or give --ticket-secret-file FILE, or "
                   "--allow-unverified-users to take every client for the user id it claims\n",
                   kSecretVariable);
      return 2;
    }
    verifier = std::make_shared<pickleball::rooms::TicketVerifier>(*secret);
  }

  pickleball::rooms::EnetServer server(limits, log, verifier);
  if (!server.Listen(bind, port)) return 1;
  pickleball::rooms::StatsEndpoint statsEndpoint;
  // The option's range of -1 to 65535 and the test for 0 or more make the cast lossless.
  if (statsPort >= 0 && !statsEndpoint.Open(static_cast<std::uint16_t>(statsPort))) {
    log(engine::rooms::LogLevel::Error, fmt::format("cannot open the stats port 127.0.0.1:{}", statsPort));
    return 1;
  }
  // Installed before the "listening" line is printed, so a script that stops the server as soon as
  // it has read that line still gets the orderly shutdown.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The first line on stdout tells scripts and tests where to connect.
  std::printf("listening on %s:%u\n", bind.c_str(), static_cast<unsigned>(server.BoundPort()));
  if (statsPort >= 0) std::printf("stats on 127.0.0.1:%u\n", static_cast<unsigned>(statsEndpoint.Port()));
  // Output to a pipe is buffered in blocks; without the flush a waiting script would see nothing
  // while the server runs.
  std::fflush(stdout);
  log(engine::rooms::LogLevel::Info, fmt::format("pickleball-rooms {} listening on {}:{}", PICKLEBALL_VERSION, bind,
                                                 server.BoundPort()));
  log(engine::rooms::LogLevel::Info,
      verifier ? "user ids are verified by room tickets"
               : (secret ? "--allow-unverified-users: room tickets are not checked although a secret is configured"
                         : "--allow-unverified-users: every client is taken for the user id it claims"));

  using Clock = std::chrono::steady_clock;
  auto lastStats = Clock::now();
  // A copy, not a reference: it has to stand still while the live counters go on rising.
  pickleball::rooms::ServerCounters previous = server.Service().Counters();
  while (!g_stop) {
    server.Poll(1);
    statsEndpoint.AnswerPending([&] { return server.Service().StatsJson(); });
    // Skips only the report, as polling and stats queries have been dealt with above. Negative
    // intervals turn the lines off as well.
    if (statsSeconds <= 0) continue;
    const auto now = Clock::now();
    // Rates divide by the time that really passed, not by the nominal interval. It is above zero
    // here, because shorter spans than statsSeconds are skipped.
    const double elapsed = std::chrono::duration<double>(now - lastStats).count();
    if (elapsed < statsSeconds) continue;
    const pickleball::rooms::ServerCounters& c = server.Service().Counters();
    // The "/s" figures are differences: messagesIn going from 1000 to 4000 in 10 seconds prints
    // 300. The counters from "dropped" on are printed as they stand, not per interval.
    log(engine::rooms::LogLevel::Info,
        fmt::format("stats rooms={} peers={} msg_in/s={:.0f} msg_out/s={:.0f} bytes_in/s={:.0f} bytes_out/s={:.0f} "
                    "dropped={} refused={} stale={} unverified={} slow_dropped={} conn_refused={} "
                    "half_open_refused={} half_open_expired={} log_held_back={}",
                    server.Service().RoomCount(), server.Service().PeerCount(),
                    (c.messagesIn - previous.messagesIn) / elapsed, (c.messagesOut - previous.messagesOut) / elapsed,
                    (c.bytesIn - previous.bytesIn) / elapsed, (c.bytesOut - previous.bytesOut) / elapsed,
                    c.peersDropped, c.refused, c.staleStreams, c.unverified, c.slowPeersDropped,
                    c.connectionsRefused, c.halfOpenRefused, c.halfOpenExpired, c.logLinesHeldBack));
    previous = c;
    // Set together with previous, so the next rates cover exactly the span between the two
    // snapshots. A late report shifts the following ones instead of causing a burst.
    lastStats = now;
  }
  log(engine::rooms::LogLevel::Info, "shutting down");
  server.Shutdown();
  // Closed only after Shutdown, since the server's log callback writes to this file. stderr is not
  // ours to close.
  if (logOut != stderr) std::fclose(logOut);
  return 0;
}
