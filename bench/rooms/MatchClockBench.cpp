// How closely two clients agree on the room server's clock, and how far each
// is from it, with the far one behind an impairment proxy at several round
// trips. The server runs on this machine, on the steady clock this process
// reads, so its true time is known here. Prints one line per round trip.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/rooms/RoomClient.h"
#include "tests/integration/rooms/RoomServerProcess.h"
#include "tests/support/netem/ImpairmentProxyProcess.h"

namespace {

using namespace engine::rooms;

double TrueServerMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Stats {
  std::vector<double> values;
  double Mean() const {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
  }
  double Percentile(double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
  }
};

void Pump(std::vector<RoomClient*> clients) {
  for (RoomClient* c : clients) c->Service(), c->SendOutgoing();
}

void Measure(rooms_test::RoomServerProcess& server, int oneWayMs, int jitterMs, int seconds) {
  std::vector<std::string> args = {"--delay-ms", std::to_string(oneWayMs), "--jitter-ms", std::to_string(jitterMs)};
  netem::ImpairmentProxyProcess proxy(server.Port(), args);
  if (!proxy.Started()) {
    std::printf("proxy did not start\n");
    return;
  }
  RoomClient far, near;
  for (RoomClient* c : {&far, &near}) c->SetLogSink([](LogLevel, std::string_view) {});
  far.Connect("127.0.0.1", proxy.Port(), "far");
  near.Connect("127.0.0.1", server.Port(), "near");
  const auto start = std::chrono::steady_clock::now();
  while (!(far.HasServerTime() && near.HasServerTime()) && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    Pump({&far, &near});
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Stats apart, farOff, nearOff;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int frame = 0;
  while (std::chrono::steady_clock::now() < end) {
    Pump({&far, &near});
    // A game's frame: the answers wait for the next one.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    if (++frame % 4 != 0) continue;
    const double truth = TrueServerMs();
    const double f = far.ServerTimeMs(), n = near.ServerTimeMs();
    apart.values.push_back(std::abs(f - n));
    farOff.values.push_back(std::abs(f - truth));
    nearOff.values.push_back(std::abs(n - truth));
  }
  std::printf("round trip %3d ms (jitter %2d): far rtt %6.1f ms; |far-near| mean %5.2f p95 %5.2f max %5.2f ms; "
              "|far-server| mean %5.2f p95 %5.2f ms; |near-server| mean %5.2f p95 %5.2f ms\n",
              2 * oneWayMs, jitterMs, far.RoundTripMs(), apart.Mean(), apart.Percentile(0.95),
              apart.Percentile(1.0), farOff.Mean(), farOff.Percentile(0.95), nearOff.Mean(), nearOff.Percentile(0.95));
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
  rooms_test::RoomServerProcess server({"--allow-unverified-users"});
  if (!server.Started()) {
    std::printf("pickleball-rooms did not start\n");
    return 1;
  }
  for (int oneWay : {0, 60, 100}) Measure(server, oneWay, oneWay == 0 ? 0 : 5, seconds);
  return 0;
}
