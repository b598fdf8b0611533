/*
 * Picks the camera to use and turns its transform and lens fields into the matrices for drawing.
 * The projection takes its angle from VerticalFieldOfView, and WorldToScreenPoint chains both
 * matrices, so its pixels agree with what is drawn at the same aspect.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    Camera* first = nullptr;
    for (GameObject* object : Engine::Current().Objects()) {
        if (!object->activeInHierarchy()) continue;
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (!camera->enabled()) continue;
            if (object->CompareTag("MainCamera")) return camera;
            if (!first) first = camera;
        }
    }
    return first;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The engine looks along +z; GL's eye space looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

float Camera::VerticalFieldOfView(float aspect) const {
    if (narrowestAspect <= 0.0f || aspect <= 0.0f || aspect >= narrowestAspect) return fieldOfView;
    // Half the width at distance 1 is held fixed. With a field of 60, a narrowest aspect of 1.6
    // and a screen of 0.8, the half height doubles from 0.577 to 1.155, which gives about 98
    // degrees.
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * narrowestAspect / aspect;
    return glm::degrees(2.0f * std::atan(halfHeight));
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(VerticalFieldOfView(aspect)), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * eye;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to 0..size; eye z is negative in front of the camera, hence the sign.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, -eye.z};
}

}  // namespace engine
