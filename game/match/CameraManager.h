#pragma once
#include "engine/core/Component.h"
#include "game/match/TeamType.h"

namespace engine {
class Transform;
}

// The match camera's controller as the match director sees it; the camera's own
// behaviour overrides these.
class CameraManager : public engine::Component {
public:
    // Places the camera behind the team and follows the target.
    virtual void SetCameraPosition(TeamType teamType, engine::Transform* target) {}
    // Glides the camera back to its base position.
    virtual void ResetCamera() {}
    virtual void StopCameraTracking() {}
};
