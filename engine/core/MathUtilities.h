#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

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

// a + b held to the range of int32_t instead of overflowing: counters such as coins stop at the limit.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

inline int32_t SaturatingSubtract(int32_t a, int32_t b) {
    int32_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

}  // namespace engine
