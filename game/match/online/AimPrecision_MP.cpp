/*
 * Resets a networked reticle on every copy through one remote call. ResetPosition only sends, and
 * only from the owner's copy; the move itself happens in ResetPosition_RPC, which the owner also
 * reaches because the target is All. Awake has to register the call before it can arrive.
 */
#include "game/match/online/AimPrecision_MP.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/match/online/RemoteCalls.h"
#include "game/services/online/PhotonView.h"

using engine::rooms::RpcTarget;

// The reticle rides inside its player's object until it is initialised, so it answers
// through the player's view; it is taken here, while the reticle is still a child.
void AimPrecision_MP::Awake() {
    if (!photonView) photonView = GetComponentInParent<PhotonView>();
    // Takes the view under construction if none is attached yet, before the remote call is
    // registered on it.
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    if (!photonView) return;
    RemoteCalls::On(*photonView, "ResetPosition_RPC", RpcTarget::All,
                    [this](const engine::rooms::Values& a, const engine::rooms::MessageInfo& info) {
                        // A message with fewer than two values is dropped before either is read.
                        if (a.size() >= 2)
                            ResetPosition_RPC(static_cast<TeamType>(engine::rooms::AsInt(a[0])),
                                              static_cast<int>(engine::rooms::AsInt(a[1])), info);
                    });
}

void AimPrecision_MP::Initialize() {
    // A second chance to find the view, before the base class initialises the reticle.
    if (!photonView) photonView = GetComponentInParent<PhotonView>();
    AimPrecision::Initialize();
}

void AimPrecision_MP::ResetPosition() {
    if (!photonView || !photonView->IsMine()) return;
    // Team first, then server number: the handler in Awake reads them by index in this order.
    RemoteCalls::Send(*photonView, "ResetPosition_RPC", RpcTarget::All,
                      {static_cast<std::int64_t>(MyTeam()), static_cast<std::int64_t>(MyServerNo())});
}

void AimPrecision_MP::ResetPosition_RPC(TeamType teamType, int serverNo, const engine::rooms::MessageInfo& info) {
    // Only the actor controlling this view may move its reticle; a call from anyone else is logged
    // and ignored.
    if (!photonView || info.senderActor != photonView->ControllerActorNr()) {
        engine::Log::Warning("remote call ResetPosition_RPC refused: actor " + std::to_string(info.senderActor) +
                             " does not control this reticle");
        return;
    }
    // Both values must match: a call for server number 1 leaves a reticle with number 2 where it
    // is.
    if (teamType == MyTeam() && serverNo == MyServerNo()) AimPrecision::ResetPosition();
}
