#pragma once
#include <string>

#include "engine/net/rooms/NetworkView.h"

class PhotonView;

// Remote calls of the online match, sent and answered through an object's view and
// written to the match event log on the way out and on the way in.
class RemoteCalls {
public:
    static void Send(PhotonView& view, const std::string& method, engine::rooms::RpcTarget target,
                     engine::rooms::Values args = {});
    // The target is the one every sender of this call uses (the receiver is not told it).
    static void On(PhotonView& view, const std::string& method, engine::rooms::RpcTarget target,
                   engine::rooms::RpcHandler handler);
    static const char* TargetName(engine::rooms::RpcTarget target);
};
