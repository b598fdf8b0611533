/*
 * Binds a component to a network view and forwards calls, handlers and stream observers to it. The
 * view comes from viewBeingBuilt in Awake, from RegisterSceneView, or by direct assignment, and it
 * must be set before handlers are registered, because registration without a view does nothing.
 */
#include "game/services/online/PhotonView.h"

#include "engine/core/Log.h"
#include "game/services/online/OnlineSession.h"

void PhotonView::Awake() {
    // A view assigned earlier is kept.
    if (!view && viewBeingBuilt) view = viewBeingBuilt;
}

void PhotonView::OnDestroy() {
    *alive_ = false;
    // An id of 0 means that no scene view was registered, so there is nothing to give back.
    if (sceneViewId_ != 0) OnlineSession::Instance().Client().UnregisterSceneView(sceneViewId_);
}

void PhotonView::RegisterSceneView(std::uint32_t viewId) {
    view = OnlineSession::Instance().Client().RegisterSceneView(viewId);
    sceneViewId_ = view ? viewId : 0;
    if (!view) engine::Log::Error("scene view " + std::to_string(viewId) + " cannot be registered outside a room");
}

void PhotonView::RPC(const std::string& method, engine::rooms::RpcTarget target, engine::rooms::Values args) {
    if (!view) {
        engine::Log::Error("remote call " + method + " dropped: the object has no network view");
        return;
    }
    view->Rpc(method, target, std::move(args));
}

void PhotonView::RegisterRpc(const std::string& method, engine::rooms::RpcHandler handler) {
    if (!view) return;
    // The lambda holds its own share of the flag, so it can still read it after this component is
    // destroyed, and then skips the handler.
    view->RegisterRpc(method, [alive = alive_, handler = std::move(handler)](const engine::rooms::Values& args,
                                                                            const engine::rooms::MessageInfo& info) {
        if (*alive) handler(args, info);
    });
}

void PhotonView::SetObserver(engine::rooms::StreamObserver observer) {
    if (!view) return;
    view->SetObserver([alive = alive_, observer = std::move(observer)](engine::rooms::SerializationStream& stream,
                                                                       const engine::rooms::MessageInfo& info) {
        if (*alive) observer(stream, info);
    });
}
