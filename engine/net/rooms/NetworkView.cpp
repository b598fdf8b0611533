/*
 * Works out which actor controls a networked object and passes its remote calls to and from the
 * RoomClient. Control is computed from the current room at each query, so it moves with the room's
 * members and master without the view being told.
 */
#include "engine/net/rooms/NetworkView.h"

#include "engine/net/rooms/RoomClient.h"

namespace engine::rooms {

NetworkView::NetworkView(RoomClient& client, std::uint32_t viewId, Kind kind, std::int32_t ownerActor,
                         std::string prefabPath, Vec3 position, Quat rotation)
    : client_(client),
      viewId_(viewId),
      kind_(kind),
      ownerActor_(ownerActor),
      prefabPath_(std::move(prefabPath)),
      position_(position),
      rotation_(rotation) {}

std::int32_t NetworkView::ControllerActorNr() const {
  const Room* room = client_.CurrentRoom();
  if (room == nullptr) return ownerActor_;
  if (kind_ == Kind::Player) {
    const Player* owner = room->FindPlayer(ownerActor_);
    if (owner != nullptr && !owner->isInactive) return ownerActor_;
  }
  return room->MasterClientActor();
}

bool NetworkView::IsMine() const {
  const std::int32_t local = client_.LocalActorNumber();
  // With no room a scene view reports controller 0; the zero test keeps it from matching a local
  // number that is also 0.
  return local != 0 && ControllerActorNr() == local;
}

void NetworkView::Rpc(const std::string& method, RpcTarget target, Values args) {
  client_.SendRpc(*this, method, target, std::move(args));
}

bool NetworkView::Invoke(const std::string& method, const Values& args, const MessageInfo& info) const {
  const auto it = rpcs_.find(method);
  if (it == rpcs_.end()) return false;
  it->second(args, info);
  return true;
}

}  // namespace engine::rooms
