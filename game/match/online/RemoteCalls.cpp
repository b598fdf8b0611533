/*
 * Wraps the sending and receiving of remote calls so that both leave an "rpc" line in the match
 * event log. Send logs with direction "out" and hands the call to the view; On registers a handler
 * that logs "in" before it runs the real one. LogCall builds both kinds of line, so they share one
 * layout and can be compared between clients.
 */
#include "game/match/online/RemoteCalls.h"

#include <nlohmann/json.hpp>

#include "game/match/eventlog/MatchEventLog.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/online/PhotonView.h"

namespace {

nlohmann::ordered_json ArgJson(const engine::rooms::Value& value) {
    using J = nlohmann::ordered_json;
    return std::visit(
        [](const auto& v) -> J {
            using T = std::decay_t<decltype(v)>;
            // An empty value becomes JSON null. Vectors and quaternions become plain arrays, the
            // latter with w last; other types convert directly.
            if constexpr (std::is_same_v<T, std::monostate>) return J();
            else if constexpr (std::is_same_v<T, engine::rooms::Vec3>) return J::array({v.x, v.y, v.z});
            else if constexpr (std::is_same_v<T, engine::rooms::Quat>) return J::array({v.x, v.y, v.z, v.w});
            else return J(v);
        },
        value);
}

void LogCall(const char* dir, const std::string& method, engine::rooms::RpcTarget target, std::int32_t sender,
             const engine::rooms::Values& args) {
    MatchEventLog::Line line;
    line["dir"] = dir;
    line["name"] = method;
    line["target"] = RemoteCalls::TargetName(target);
    line["sender"] = sender;
    // Created as an array, so a call without arguments logs an empty list rather than null.
    auto list = MatchEventLog::Line::array();
    for (const auto& arg : args) list.push_back(ArgJson(arg));
    line["args"] = list;
    MatchEventLog::WriteEvent("rpc", std::move(line));
}

}  // namespace

const char* RemoteCalls::TargetName(engine::rooms::RpcTarget target) {
    switch (target) {
        case engine::rooms::RpcTarget::All: return "All";
        case engine::rooms::RpcTarget::Others: return "Others";
        case engine::rooms::RpcTarget::MasterClient: return "MasterClient";
        case engine::rooms::RpcTarget::AllBuffered: return "AllBuffered";
        case engine::rooms::RpcTarget::OthersBuffered: return "OthersBuffered";
    }
    // Reached only for a value outside the cases above.
    return "?";
}

void RemoteCalls::Send(PhotonView& view, const std::string& method, engine::rooms::RpcTarget target,
                       engine::rooms::Values args) {
    const engine::rooms::RoomClient& client = OnlineSession::Instance().Client();
    // Only what the client will really send is logged: the view drops calls it may not make.
    if (view.view && client.InRoom() && (view.view->IsSceneView() || view.view->IsMine()))
        LogCall("out", method, target, client.LocalActorNumber(), args);
    view.RPC(method, target, std::move(args));
}

void RemoteCalls::On(PhotonView& view, const std::string& method, engine::rooms::RpcTarget target,
                     engine::rooms::RpcHandler handler) {
    // The name and handler are captured by value, as the registered function runs long after On
    // has returned.
    view.RegisterRpc(method, [method, target, handler = std::move(handler)](const engine::rooms::Values& args,
                                                                            const engine::rooms::MessageInfo& info) {
        // Logged before the handler runs, so a call that the handler refuses still appears, and
        // calls sent in response follow their cause.
        LogCall("in", method, target, info.senderActor, args);
        handler(args, info);
    });
}
