#pragma once
#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/rooms/RoomClient.h"

namespace rooms_test {

using namespace engine::rooms;

struct ReceivedCall {
  std::string method;
  std::uint32_t viewId = 0;
  std::int32_t sender = 0;
  Values args;
  double serverTimeMs = 0;  // the relay's stamp
};

// A RoomClient that records what it is told.
class TestClient {
 public:
  TestClient(const std::string& userId, std::uint16_t port, const std::string& ticket = {},
             std::uint32_t peerTimeoutMs = 10000);

  RoomClient client;
  bool connected = false;
  bool created = false;
  int joinedCount = 0;
  bool leftRoom = false;
  // Empty until the matching failure arrives; a later failure replaces the earlier code.
  std::optional<ReturnCode> joinFailed, joinRandomFailed, createFailed;
  std::optional<DisconnectReason> disconnected;
  std::vector<Player> entered, left, masterSwitches;
  std::vector<Properties> propertyUpdates;
  std::vector<ReceivedCall> calls;
  std::map<std::uint32_t, std::vector<Values>> streams;  // records read per view
  std::vector<std::uint32_t> createdViews, destroyedViews;
  std::function<void(SerializationStream&)> writer;  // what owned views stream
  std::string lastStats;

  // Remote-call names every view of this client answers.
  static constexpr const char* kMethods[] = {"Ping", "Kept", "Hit", "ResetPosition_RPC"};
  // Views passed to the instantiate handler are bound already.
  void Bind(NetworkView& view);
  std::vector<std::string> MethodsOn(std::uint32_t viewId) const;
};

// Services every client until done() holds or the time is up.
inline bool PumpUntil(std::initializer_list<TestClient*> clients, const std::function<bool()>& done,
                      int timeoutMs = 4000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    for (TestClient* c : clients) {
      c->client.Service();
      c->client.SendOutgoing();
    }
    // Tested after a full round, so every client has been serviced and flushed at least once
    // before this can succeed.
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look after the deadline; with a timeout of 0 this may be the only one.
  return done();
}

inline void PumpFor(std::initializer_list<TestClient*> clients, int ms) {
  PumpUntil(clients, [] { return false; }, ms);
}

}  // namespace rooms_test
