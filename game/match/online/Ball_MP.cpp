/*
 * Turns the ball's contacts and shots into remote calls, so one simulation drives every copy. The
 * overrides act only on the master client, and there they only send; the handlers registered in
 * Awake check the sender and then run the base Ball logic on each receiver. The master's own ball
 * therefore changes state when its call is delivered back to it, not when the physics reports the
 * contact.
 */
#include "game/match/online/Ball_MP.h"

#include <variant>

#include "engine/core/GameObject.h"
#include "game/match/online/MasterSenderCheck.h"
#include "game/match/online/RemoteCalls.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/online/PhotonView.h"

namespace rooms = engine::rooms;
using rooms::MessageInfo;
using rooms::RpcTarget;
using rooms::Values;

void Ball_MP::Awake() {
    Ball::Awake();
    playing = true;
    senders_ = std::make_shared<MasterSenderCheck>();
    if (!photonView) photonView = GetComponent<PhotonView>();
    // The handlers below are registered through this component, so a missing network view is
    // filled in first with the one under construction.
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    if (!photonView) return;
    RemoteCalls::On(*photonView, "TriggerEnter_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (!a.empty()) TriggerEnter_RPC(rooms::AsString(a[0]), info);
    });
    // A trigger exit is received and changes nothing: the base class is not run for it.
    RemoteCalls::On(*photonView, "TriggerExit_RPC", RpcTarget::All, [](const Values&, const MessageInfo&) {});
    RemoteCalls::On(*photonView, "CollisionEnter_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (!a.empty()) CollisionEnter_RPC(rooms::AsString(a[0]), info);
    });
    RemoteCalls::On(*photonView, "NormalShot_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        // The values come in the order NormalShot packs them: target, force, team, kitchen flag. A
        // shorter list, or a first value that is not a Vec3, drops the shot before the sender
        // check, so it is not counted as refused.
        if (a.size() < 4) return;
        const auto* target = std::get_if<rooms::Vec3>(&a[0]);
        if (!target) return;
        NormalShot_RPC({target->x, target->y, target->z}, rooms::AsFloat(a[1]),
                       static_cast<TeamType>(rooms::AsInt(a[2])), rooms::AsBool(a[3]), info);
    });
}

bool Ball_MP::IsMaster() const { return OnlineSession::Instance().IsMasterClient(); }

bool Ball_MP::FromMaster(const char* call, const MessageInfo& info) { return senders_->FromMaster(call, info); }

// Contacts of a ball that is not in play change nothing anywhere (a ball rolling after the
// rally touches the ground every few steps), so the master sends only those of a live ball.
void Ball_MP::TriggerEnter(const std::string& tag) {
    if (playing && IsMaster() && photonView) RemoteCalls::Send(*photonView, "TriggerEnter_RPC", RpcTarget::All, {tag});
}

void Ball_MP::TriggerExit(const std::string& tag) {
    if (playing && IsMaster() && photonView) RemoteCalls::Send(*photonView, "TriggerExit_RPC", RpcTarget::All, {tag});
}

void Ball_MP::CollisionEnter(const std::string& otherTag) {
    if (playing && IsMaster() && photonView) RemoteCalls::Send(*photonView, "CollisionEnter_RPC", RpcTarget::All, {otherTag});
}

void Ball_MP::NormalShot(const glm::vec3& target, float force, TeamType teamWhoHitTheBall, bool IsInKitchenArea) {
    if (!IsMaster() || !photonView) return;
    // The team travels as a 64-bit integer and is cast back to TeamType by the handler registered
    // in Awake; the order of the values must match on both sides.
    RemoteCalls::Send(*photonView, "NormalShot_RPC", RpcTarget::All,
                      {rooms::Vec3{target.x, target.y, target.z}, force, static_cast<std::int64_t>(teamWhoHitTheBall),
                       IsInKitchenArea});
}

void Ball_MP::TriggerEnter_RPC(const std::string& tag, const MessageInfo& info) {
    // The call names Ball explicitly. An unqualified TriggerEnter would reach the override above
    // and make the master send the contact again instead of applying it.
    if (FromMaster("TriggerEnter_RPC", info)) Ball::TriggerEnter(tag);
}

void Ball_MP::CollisionEnter_RPC(const std::string& tag, const MessageInfo& info) {
    if (FromMaster("CollisionEnter_RPC", info)) Ball::CollisionEnter(tag);
}

void Ball_MP::NormalShot_RPC(const glm::vec3& target, float force, TeamType side, bool inKitchen,
                             const MessageInfo& info) {
    if (FromMaster("NormalShot_RPC", info)) Ball::NormalShot(target, force, side, inKitchen);
}
