// udp-impairment-proxy: forwards UDP between loopback clients and one server
// with delay, jitter, loss, duplication and reordering, and a link that goes
// dead for a while, for tests and benchmarks of online play under bad networks.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tests/support/netem/UdpProxy.h"

namespace {

// A setting given for both directions, with an override for each.
struct DirectionalOption {
  double both = 0;
  double up = 0;
  double down = 0;
  // Null until Add runs, so Up() and Down() need Add first, and their answers are settled only
  // after parsing.
  CLI::Option* upOption = nullptr;
  CLI::Option* downOption = nullptr;

  // CLI11 keeps references to these fields and writes to them during parsing, so the object must
  // stay in place until then. The shown default is captured here, which means `both` has to hold
  // its final default before the call.
  void Add(CLI::App& app, const std::string& name, const std::string& help, const CLI::Validator& check) {
    app.add_option("--" + name, both, help + " (both directions)")->check(check)->capture_default_str();
    upOption = app.add_option("--up-" + name, up, help + ", client to server")->check(check);
    downOption = app.add_option("--down-" + name, down, help + ", server to client")->check(check);
  }
  // Tests whether the option was given, not its value, so an explicit zero counts: `--loss 1
  // --up-loss 0` gives 0 upwards and 1 downwards.
  double Up() const { return upOption->count() > 0 ? up : both; }
  double Down() const { return downOption->count() > 0 ? down : both; }
};

std::chrono::microseconds Milliseconds(double ms) {
  return std::chrono::microseconds(static_cast<std::int64_t>(std::llround(ms * 1000)));
}

netem::Ipv4Endpoint ParseEndpoint(const std::string& text) {
  const auto endpoint = netem::Ipv4Endpoint::Parse(text);
  // ValidationError derives from CLI::ParseError, so a bad address is reported by the same handler
  // as a bad option.
  if (!endpoint) throw CLI::ValidationError("address", "wants a numeric IPv4 HOST:PORT, got " + text);
  return *endpoint;
}

}  // namespace

// Exits with 0 after a normal stop, 1 when opening or running the proxy fails, and 2 when the
// proxy rejects its settings. Parsing problems use CLI11's own codes.
int main(int argc, char** argv) {
  CLI::App app{"UDP proxy that impairs the traffic between loopback clients and one server"};
  std::string listen = "127.0.0.1:0";
  std::string upstream;
  DirectionalOption delay, jitter, loss, duplicate, reorder, reorderHold;
  std::uint64_t seed = 1;
  std::uint32_t idleTimeoutMs = 60000;
  double blackholeAfterMs = 0, blackholeForMs = 0;
  // Some options below write straight into its fields and take their defaults from it; the others
  // go through local variables and are copied over after parsing.
  netem::ProxySettings settings;
  const CLI::Validator milliseconds = CLI::Range(0.0, 60000.0);
  const CLI::Validator probability = CLI::Range(0.0, 1.0);

  app.add_option("--listen", listen, "loopback HOST:PORT for the clients; port 0 picks one")->capture_default_str();
  app.add_option("--upstream", upstream, "loopback HOST:PORT of the server")->required();
  delay.Add(app, "delay-ms", "one-way delay in ms", milliseconds);
  jitter.Add(app, "jitter-ms", "delay varies uniformly by up to this many ms either way, order kept", milliseconds);
  loss.Add(app, "loss", "probability that a datagram is dropped", probability);
  duplicate.Add(app, "duplicate", "probability that a datagram is sent twice", probability);
  reorder.Add(app, "reorder", "probability that a datagram is held back so that later ones overtake it", probability);
  // Set before Add so the help shows 40, the same default as Impairment::reorderHold.
  reorderHold.both = 40;
  reorderHold.Add(app, "reorder-ms", "a held-back datagram waits up to this many ms more", milliseconds);
  app.add_option("--blackhole-after-ms", blackholeAfterMs,
                 "each client's link goes dead this many ms after the client's first datagram")
      ->check(CLI::Range(0.0, 3600000.0))
      ->capture_default_str();
  app.add_option("--blackhole-for-ms", blackholeForMs, "for this many ms, dropping both directions (0: never)")
      ->check(CLI::Range(0.0, 3600000.0))
      ->capture_default_str();
  app.add_option("--seed", seed, "seed of the random choices")->capture_default_str();
  app.add_option("--idle-timeout-ms", idleTimeoutMs, "close a client's mapping after this long without traffic")
      ->check(CLI::Range(1000u, 3600000u))
      ->capture_default_str();
  app.add_option("--max-clients", settings.maxClients, "client addresses served at once")
      ->check(CLI::Range(std::size_t{1}, std::size_t{60000}))
      ->capture_default_str();
  app.add_option("--max-queued-datagrams", settings.limits.maxDatagrams, "datagrams waiting, per direction")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--max-queued-bytes", settings.limits.maxBytes, "bytes waiting, per direction")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.set_version_flag("--version", std::string(PICKLEBALL_VERSION));
  app.footer(
      "Prints \"listening HOST:PORT\" as its first line, then a JSON line of counters on SIGUSR1 and at exit "
      "(SIGINT, SIGTERM).");
  try {
    app.parse(argc, argv);
    // Converted inside the try block because CLI11 has checked these only as strings.
    settings.listen = ParseEndpoint(listen);
    settings.upstream = ParseEndpoint(upstream);
  } catch (const CLI::ParseError& e) {
    // --help and --version also arrive here as exceptions; exit prints their text and returns 0.
    return app.exit(e);
  }
  auto impairment = [](double delayMs, double jitterMs, double lossP, double duplicateP, double reorderP,
                       double holdMs) {
    // Aggregate initialisation goes by position, so the values must follow the field order of
    // Impairment.
    return netem::Impairment{Milliseconds(delayMs), Milliseconds(jitterMs), lossP, duplicateP, reorderP,
                             Milliseconds(holdMs)};
  };
  settings.up = impairment(delay.Up(), jitter.Up(), loss.Up(), duplicate.Up(), reorder.Up(), reorderHold.Up());
  settings.down =
      impairment(delay.Down(), jitter.Down(), loss.Down(), duplicate.Down(), reorder.Down(), reorderHold.Down());
  settings.seed = seed;
  // With the default length of 0 the link does not go dead, whatever the start time.
  settings.blackhole = netem::Blackhole{Milliseconds(blackholeAfterMs), Milliseconds(blackholeForMs)};
  settings.idleTimeout = std::chrono::milliseconds(idleTimeoutMs);

  std::string error;
  try {
    // Constructed inside the try block because its links throw std::invalid_argument for values
    // they reject.
    netem::UdpProxy proxy(settings);
    if (!proxy.Open(error)) {
      std::fprintf(stderr, "udp-impairment-proxy: %s\n", error.c_str());
      return 1;
    }
    // The first line on stdout tells tests where the clients should connect.
    std::printf("listening %s\n", proxy.Listening().ToString().c_str());
    // Stdout is fully buffered when it is a pipe. Without the flush, a parent process waiting for
    // the port would see nothing while Run blocks.
    std::fflush(stdout);
    const bool ok = proxy.Run(error);
    // Printed before `ok` is examined, so the totals come out even when the loop failed.
    std::printf("%s\n", proxy.CountersJson().c_str());
    std::fflush(stdout);
    if (!ok) {
      std::fprintf(stderr, "udp-impairment-proxy: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "udp-impairment-proxy: %s\n", e.what());
    return 2;
  }
  return 0;
}
