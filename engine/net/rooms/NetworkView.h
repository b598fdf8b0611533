#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/net/rooms/Protocol.h"
#include "engine/net/rooms/SerializationStream.h"
#include "engine/net/rooms/Value.h"

namespace engine::rooms {

class RoomClient;

struct MessageInfo {
  std::int32_t senderActor = 0;
  std::uint32_t viewId = 0;
  // The server's time (RoomClient::ServerTimeMs) when it relayed the message;
  // for a call run or a record written here, this client's estimate of it at
  // that moment. 0 when unknown.
  double serverTimeMs = 0;
};

using RpcHandler = std::function<void(const Values& args, const MessageInfo& info)>;
using StreamObserver = std::function<void(SerializationStream& stream, const MessageInfo& info)>;

// The networked identity of one object: who owns it, who controls it, the
// remote calls it answers and the stream it writes or reads. Views are made
// and kept by RoomClient; a pointer stays valid until the object is destroyed.
class NetworkView {
 public:
  enum class Kind { Scene, Player, RoomObject };

  NetworkView(RoomClient& client, std::uint32_t viewId, Kind kind, std::int32_t ownerActor, std::string prefabPath,
              Vec3 position, Quat rotation);

  std::uint32_t ViewId() const { return viewId_; }
  Kind GetKind() const { return kind_; }
  bool IsSceneView() const { return kind_ == Kind::Scene; }
  bool IsRoomObject() const { return kind_ != Kind::Player; }
  // 0 for scene views and room objects.
  std::int32_t OwnerActorNr() const { return ownerActor_; }
  // The owner while it is active; otherwise, and for room objects, the master client.
  std::int32_t ControllerActorNr() const;
  bool IsMine() const;
  const std::string& PrefabPath() const { return prefabPath_; }
  Vec3 InstantiatePosition() const { return position_; }
  Quat InstantiateRotation() const { return rotation_; }

  void RegisterRpc(const std::string& method, RpcHandler handler) { rpcs_[method] = std::move(handler); }
  void SetObserver(StreamObserver observer) { observer_ = std::move(observer); }
  // Called once when the object goes away (destroyed by its owner, its owner
  // left, or the local client left the room).
  void SetDestroyedHandler(std::function<void()> handler) { onDestroyed_ = std::move(handler); }

  // Sends a remote call through this view. A target that includes the local
  // client runs the handler here before this returns. Only the controller
  // may call through an object's view (any member through a scene view);
  // other calls are logged and dropped.
  void Rpc(const std::string& method, RpcTarget target, Values args = {});

 private:
  friend class RoomClient;

  bool Invoke(const std::string& method, const Values& args, const MessageInfo& info) const;

  RoomClient& client_;
  std::uint32_t viewId_;
  Kind kind_;
  std::int32_t ownerActor_;
  std::string prefabPath_;
  Vec3 position_;
  Quat rotation_;
  std::unordered_map<std::string, RpcHandler> rpcs_;
  StreamObserver observer_;
  std::function<void()> onDestroyed_;
  std::uint32_t outgoingSequence_ = 0;
  std::uint32_t lastIncomingSequence_ = 0;
  std::int32_t lastIncomingSender_ = 0;
};

}  // namespace engine::rooms
