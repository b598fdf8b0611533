#pragma once
#include "engine/core/Component.h"

class CameraManager;
class IPlayerController;

// Offline matches announce no camera target, so the play scene hands the match camera the
// local player (the player on the profile's team) as soon as it appears.
class LocalPlayerCamera : public engine::Component {
public:
    CameraManager* cameraManager = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayerInstantiated(IPlayerController* player);
};
