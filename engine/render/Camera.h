#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A perspective view from its object's transform, looking along the object's forward (+z).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // On screens narrower than this width-to-height ratio the view opens up vertically, so that
    // it keeps the width it has at this ratio and what stands at the sides stays in the picture.
    // 0 keeps the vertical field on every screen.
    float narrowestAspect = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;  // cameras draw from the lowest depth up; later ones keep the first one's colour
    bool clearColor = true;

    // The enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The vertical field of view in degrees on a screen of that width-to-height ratio.
    float VerticalFieldOfView(float aspect) const;
    // World point to screen pixels (origin bottom left); z is the distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
};

}  // namespace engine
