/*
 * Turns a room client's callbacks into plain fields that a test can poll. The constructor installs
 * the handlers and then connects; Bind does the same for a single view, recording its remote
 * calls, stream records and destruction. The handlers write through `this`, so the object must
 * stay at one address while the client can call them.
 */
#include "TestClient.h"

namespace rooms_test {

TestClient::TestClient(const std::string& userId, std::uint16_t port, const std::string& ticket,
                       std::uint32_t peerTimeoutMs) {
  client.SetLogSink([](LogLevel, std::string_view) {});
  RoomCallbacks& cb = client.callbacks;
  cb.onConnectedToMaster = [this] { connected = true; };
  cb.onCreatedRoom = [this] { created = true; };
  cb.onJoinedRoom = [this] { ++joinedCount; };
  cb.onJoinRoomFailed = [this](ReturnCode c, const std::string&) { joinFailed = c; };
  cb.onJoinRandomFailed = [this](ReturnCode c, const std::string&) { joinRandomFailed = c; };
  cb.onCreateRoomFailed = [this](ReturnCode c, const std::string&) { createFailed = c; };
  cb.onPlayerEnteredRoom = [this](const Player& p) { entered.push_back(p); };
  cb.onPlayerLeftRoom = [this](const Player& p) { left.push_back(p); };
  cb.onMasterClientSwitched = [this](const Player& p) { masterSwitches.push_back(p); };
  cb.onRoomPropertiesUpdated = [this](const Properties& p) { propertyUpdates.push_back(p); };
  cb.onLeftRoom = [this] { leftRoom = true; };
  cb.onDisconnected = [this](DisconnectReason r) { disconnected = r; };
  cb.onStats = [this](const std::string& json) { lastStats = json; };
  client.SetInstantiateHandler([this](NetworkView& view) {
    // The id is logged before binding, so createdViews keeps the order in which the handler ran.
    createdViews.push_back(view.ViewId());
    Bind(view);
  });
  client.SetSerializationRate(50);
  client.SetPeerTimeoutMs(peerTimeoutMs);
  // Connecting comes last, so that no report can arrive before its handler is set.
  client.Connect("127.0.0.1", port, userId, ticket);
}

void TestClient::Bind(NetworkView& view) {
  for (const char* method : kMethods) {
    view.RegisterRpc(method, [this, name = std::string(method)](const Values& args, const MessageInfo& info) {
      calls.push_back(ReceivedCall{name, info.viewId, info.senderActor, args, info.serverTimeMs});
    });
  }
  view.SetObserver([this](SerializationStream& stream, const MessageInfo& info) {
    if (stream.IsWriting()) {
      // An unset writer adds nothing to the stream; calling an empty std::function would throw.
      if (writer) writer(stream);
    } else {
      streams[info.viewId].push_back(stream.AllValues());
    }
  });
  // The id is copied now, so the handler need not touch the view during destruction.
  view.SetDestroyedHandler([this, id = view.ViewId()] { destroyedViews.push_back(id); });
}

// Keeps arrival order and repeats: Ping, Hit, Ping on one view gives three names.
std::vector<std::string> TestClient::MethodsOn(std::uint32_t viewId) const {
  std::vector<std::string> names;
  for (const ReceivedCall& c : calls) {
    if (c.viewId == viewId) names.push_back(c.method);
  }
  return names;
}

}  // namespace rooms_test
