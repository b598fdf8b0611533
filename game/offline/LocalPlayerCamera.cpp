/*
 * Points the camera at the local team's player when that player is announced. The profile's team
 * is read at each announcement, so it must be set before players are created; players of the other
 * team are ignored.
 */
#include "game/offline/LocalPlayerCamera.h"

#include "game/backend/profile/PlayerProfile.h"
#include "game/match/CameraManager.h"
#include "game/match/EventManager.h"
#include "game/match/IPlayerController.h"

void LocalPlayerCamera::OnEnable() {
    EventManager::onPlayerInstantiated.Add(this, &LocalPlayerCamera::OnPlayerInstantiated);
}
void LocalPlayerCamera::OnDisable() {
    EventManager::onPlayerInstantiated.Remove(this, &LocalPlayerCamera::OnPlayerInstantiated);
}

void LocalPlayerCamera::OnPlayerInstantiated(IPlayerController* player) {
    if (!player || !cameraManager) return;
    TeamType local = PlayerProfile::Instance()->GetTeamType();
    if (player->MyTeamType() == local) cameraManager->SetCameraPosition(local, player->GetCameraTarget());
}
