/*
 * Hands the camera manager the camera target of a newly announced player on the profile's team,
 * listening only while the component is enabled.
 */
#include "game/match/camera/LocalPlayerCamera.h"

#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/match/camera/CameraManager.h"

void LocalPlayerCamera::OnEnable() {
    EventManager::onPlayerInstantiated.Add(this, &LocalPlayerCamera::OnPlayerInstantiated);
}
void LocalPlayerCamera::OnDisable() {
    EventManager::onPlayerInstantiated.Remove(this, &LocalPlayerCamera::OnPlayerInstantiated);
}

void LocalPlayerCamera::OnPlayerInstantiated(IPlayerController* player) {
    if (!player || !cameraManager) return;
    // Read at each announcement, so a team chosen after enabling still counts.
    TeamType local = PlayerProfile::Instance()->GetTeamType();
    if (player->MyTeamType() == local) cameraManager->SetCameraPosition(local, player->GetCameraTarget());
}
