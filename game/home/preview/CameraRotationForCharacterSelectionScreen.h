#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Glides the home scene's preview camera between its rest pose and a close-up pose.
class CameraRotationForCharacterSelectionScreen : public engine::Component {
public:
    bool startRotate = false;
    glm::vec3 initPosition{0.0f};
    glm::vec3 targetPosition{0.0f};
    glm::vec3 targetEularAngle{0.0f, 10.0f, 0.0f};

    void StartRotate() { startRotate = true; }
    void StopRotate() { startRotate = false; }
    void ResetCamera();

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    static constexpr float kMoveSpeed = 5.0f;
    static constexpr float kTurnSpeed = 50.0f;
};
