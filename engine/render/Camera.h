#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A perspective view from its object's transform, looking along the object's forward (+z).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;  // cameras draw from the lowest depth up; later ones keep the first one's colour
    bool clearColor = true;

    // The enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // World point to screen pixels (origin bottom left); z is the distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
};

}  // namespace engine
