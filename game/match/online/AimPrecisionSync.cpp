/*
 * Picks the reticle's material once, at Start, by who owns its network view; without a view it
 * counts as another player's, and an unset material changes nothing.
 */
#include "game/match/online/AimPrecisionSync.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/services/online/PhotonView.h"

void AimPrecisionSync::Start() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!photonView) photonView = GetComponentInParent<PhotonView>();
    if (!meshRenderer) return;
    const bool mine = photonView && photonView->IsMine();
    const auto& material = mine ? myAimMaterial : otherAimMaterial;
    if (material) meshRenderer->SetMaterial(material);
}
