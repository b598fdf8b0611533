#pragma once
#include <glm/glm.hpp>

#include "game/base/vocabulary/IBall.h"

// Seconds until the ball comes within `reach` of `position` across the ground, at its present
// velocity: 0 when it is that near already, a very large number when it is not closing in.
inline float SecondsUntilBallWithin(const IBall& ball, const glm::vec3& position, float reach) {
    glm::vec3 toPosition = position - ball.GetPosition();
    glm::vec3 velocity = ball.GetVelocity();
    toPosition.y = velocity.y = 0.0f;
    const float distance = glm::length(toPosition);
    if (distance <= reach) return 0.0f;
    const float closing = glm::dot(velocity, toPosition / distance);
    return closing > 1e-3f ? (distance - reach) / closing : 1e6f;
}
