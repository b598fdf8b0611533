#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/match/camera/CameraMovement.h"

// Places the match camera behind the local player's team when an online match announces
// the local player, and lets the match director reset or stop the camera.
class CameraManager : public engine::Component {
public:
    engine::Transform* team_A_CameraPosition = nullptr;
    engine::Transform* team_B_CameraPosition = nullptr;
    CameraMovement* cameraMovement = nullptr;

    // Puts the camera on the team's start pose and follows the target.
    virtual void SetCameraPosition(TeamType teamType, engine::Transform* target) {
        engine::Transform* pose = teamType == TeamType::Team_A ? team_A_CameraPosition : team_B_CameraPosition;
        if (!cameraMovement) return;
        if (pose) cameraMovement->SetPositionAndRotation(pose->position(), pose->rotation());
        cameraMovement->SetTarget(target);
        cameraMovement->StartFollow(true);
    }
    // Glides the camera back to its base position; the orientation goal stays.
    virtual void ResetCamera() {
        if (cameraMovement) cameraMovement->ResetCameraPosition();
    }
    virtual void StopCameraTracking() {
        if (cameraMovement) cameraMovement->StartFollow(false);
    }

protected:
    void OnEnable() override { EventManager::onSettingCamera.Add(this, &CameraManager::OnSettingCamera); }
    void OnDisable() override { EventManager::onSettingCamera.Remove(this, &CameraManager::OnSettingCamera); }

private:
    void OnSettingCamera(TeamType teamType, engine::Transform* target) { SetCameraPosition(teamType, target); }
};
