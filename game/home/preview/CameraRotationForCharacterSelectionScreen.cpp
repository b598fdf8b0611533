/*
 * Start records the rest position, and each fixed update then moves the camera a bounded step
 * toward the pose startRotate picks, so flipping the flag midway turns the glide around.
 */
#include "game/home/preview/CameraRotationForCharacterSelectionScreen.h"

#include "engine/core/MathUtilities.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void CameraRotationForCharacterSelectionScreen::Start() {
    initPosition = transform().position();
    targetPosition = initPosition + glm::vec3(1.0f, 0.0f, 0.0f);
}

// Jumps to rest without a glide. Before Start has run, initPosition is still the origin.
void CameraRotationForCharacterSelectionScreen::ResetCamera() {
    startRotate = false;
    transform().SetPosition(initPosition);
    transform().SetEulerAngles(glm::vec3(0.0f));
}

void CameraRotationForCharacterSelectionScreen::FixedUpdate() {
    glm::vec3 goalPosition = startRotate ? targetPosition : initPosition;
    glm::vec3 goalAngles = startRotate ? targetEularAngle : glm::vec3(0.0f);
    float step = engine::Time::deltaTime();
    // With the default pose, 1 unit at 5 per second and 10 degrees at 50 per second both take 0.2
    // s, so move and turn end together.
    transform().SetPosition(engine::MoveTowards(transform().position(), goalPosition, kMoveSpeed * step));
    glm::vec3 angles = engine::SignedEulerAngles(transform().eulerAngles());
    transform().SetEulerAngles(engine::MoveTowards(angles, goalAngles, kTurnSpeed * step));
}
