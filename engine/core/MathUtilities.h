#pragma once
#include <glm/glm.hpp>

namespace engine {

// Moves current straight towards target by at most maxDelta, stopping exactly on it.
inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    glm::vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDelta || distance < 1e-9f) return target;
    return current + delta / distance * maxDelta;
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (glm::abs(target - current) <= maxDelta) return target;
    return current + glm::sign(target - current) * maxDelta;
}

// Euler angles in (-180, 180], so that stepping them towards a goal takes the short way round.
inline glm::vec3 SignedEulerAngles(const glm::vec3& degrees) {
    auto wrap = [](float a) {
        a = glm::mod(a + 180.0f, 360.0f) - 180.0f;
        return a <= -180.0f ? a + 360.0f : a;
    };
    return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

}  // namespace engine
