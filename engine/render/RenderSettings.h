#pragma once
#include <glm/glm.hpp>

namespace engine {

// Scene-wide look: ambient light, the ground that blob shadows fall on, their darkness.
struct RenderSettings {
    glm::vec3 ambientLight{0.38f, 0.40f, 0.45f};
    float groundHeight = 0.0f;
    float shadowOpacity = 0.45f;

    static RenderSettings& Current();
};

}  // namespace engine
