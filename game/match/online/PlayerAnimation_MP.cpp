/*
 * Plays a character's animations on every client from the triggers of the one that owns it. The
 * overrides only send a call, and only from the owner; the handlers registered in Awake run the
 * base class's animation after Answer has checked that the sender controls this player. The
 * owner's own animation starts the same way, through the call it sent to all.
 */
#include "game/match/online/PlayerAnimation_MP.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/match/online/RemoteCalls.h"
#include "game/services/online/PhotonView.h"

using engine::rooms::RpcTarget;
using engine::rooms::Values;

void PlayerAnimation_MP::Awake() {
    PlayerAnimation::Awake();
    if (!photonView) photonView = GetComponent<PhotonView>();
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    if (!photonView) return;
    // Each handler names the base class explicitly; the plain call would reach the override and
    // send the trigger again instead of playing it.
    Answer("Reset_RPC", [this](const Values&) { PlayerAnimation::OnReset(); });
    Answer("ServeAnim_RPC", [this](const Values&) { PlayerAnimation::ServeBall_Anim(); });
    // A call without a value counts as not ready.
    Answer("ReadyAnim_RPC", [this](const Values& a) { PlayerAnimation::Ready_Anim(!a.empty() && engine::rooms::AsBool(a[0])); });
    Answer("HitBallAnim_RPC", [this](const Values&) { PlayerAnimation::HitBall(); });
    Answer("TriggerDisappointment_RPC", [this](const Values&) { PlayerAnimation::TriggerDisappointment(); });
    Answer("TriggerCelebration_RPC", [this](const Values&) { PlayerAnimation::TriggerCelebration(); });
}

// Needs photonView to be set, which Awake ensures by returning early. The handler keeps the call
// name as a bare pointer for its log line, so the name must outlive the registration, as the
// string literals passed here do.
void PlayerAnimation_MP::Answer(const char* call, std::function<void(const Values&)> handler) {
    RemoteCalls::On(*photonView, call, RpcTarget::All,
                    [this, call, handler = std::move(handler)](const Values& args, const engine::rooms::MessageInfo& info) {
                        // The controller is read when the call arrives, not at registration, so a
                        // change of control is respected.
                        if (info.senderActor != photonView->ControllerActorNr()) {
                            engine::Log::Warning(std::string("remote call ") + call + " refused: actor " +
                                                 std::to_string(info.senderActor) + " does not control this player");
                            return;
                        }
                        handler(args);
                    });
}

bool PlayerAnimation_MP::IsMine() const { return photonView && photonView->IsMine(); }

void PlayerAnimation_MP::SendToAll(const char* call, Values args) {
    if (IsMine()) RemoteCalls::Send(*photonView, call, RpcTarget::All, std::move(args));
}

// Every client resets its copies when a rally ends; the owner's reset reaches the others,
// and the service would refuse the same call from anyone else.
void PlayerAnimation_MP::OnReset() { SendToAll("Reset_RPC"); }

// Stays local, unlike the triggers around it: a pointer means something only on this client.
void PlayerAnimation_MP::SetBallReference(IBall* ball) { Ball_Ref = ball; }
void PlayerAnimation_MP::HitBall() { SendToAll("HitBallAnim_RPC"); }
void PlayerAnimation_MP::ServeBall_Anim() { SendToAll("ServeAnim_RPC"); }
void PlayerAnimation_MP::Ready_Anim(bool status) { SendToAll("ReadyAnim_RPC", {status}); }
void PlayerAnimation_MP::TriggerCelebration() { SendToAll("TriggerCelebration_RPC"); }
void PlayerAnimation_MP::TriggerDisappointment() { SendToAll("TriggerDisappointment_RPC"); }
