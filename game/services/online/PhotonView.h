#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/rooms/NetworkView.h"

// The networked identity of a scene object: whether this client owns it, which actor
// controls it, and its remote calls. Objects made by the room service get their view when
// they are built; scene objects register a fixed view id.
class PhotonView : public engine::Component {
public:
    engine::rooms::NetworkView* view = nullptr;

    bool IsMine() const { return view && view->IsMine(); }
    std::int32_t OwnerActorNr() const { return view ? view->OwnerActorNr() : 0; }
    std::int32_t ControllerActorNr() const { return view ? view->ControllerActorNr() : 0; }
    // Sends a remote call through the view; without a view it is logged and dropped.
    void RPC(const std::string& method, engine::rooms::RpcTarget target, engine::rooms::Values args = {});
    void RegisterRpc(const std::string& method, engine::rooms::RpcHandler handler);
    void SetObserver(engine::rooms::StreamObserver observer);

    // A scene object's view: the same id on every client of the room.
    void RegisterSceneView(std::uint32_t viewId);

    // The view whose object is being built right now (read by PhotonView::Awake).
    static inline engine::rooms::NetworkView* viewBeingBuilt = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint32_t sceneViewId_ = 0;
    // Handlers registered through this component run only while it lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
