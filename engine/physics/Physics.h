#pragma once
#include <glm/glm.hpp>

namespace engine {

// World-wide physics settings.
class Physics {
public:
    // Acceleration of every body that uses gravity, in units per second squared.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
};

}  // namespace engine
