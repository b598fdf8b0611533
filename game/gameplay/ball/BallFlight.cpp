#include "game/gameplay/ball/BallFlight.h"

#include <cmath>

glm::vec3 BallFlight::FirstGroundContact(glm::vec3 position, glm::vec3 velocity) const {
    const float keep = std::exp(-drag * step);
    // The step must be above zero, since it alone brings this loop to its time limit.
    for (float t = 0.0f; t < maxSeconds; t += step) {
        velocity = (velocity + gravity * step) * keep;
        const glm::vec3 next = position + velocity * step;
        // The test for falling keeps a ball struck from below contactHeight from landing on its
        // way up.
        if (next.y <= contactHeight && velocity.y < 0.0f) {
            // Between the two steps, where the centre crosses the contact height.
            const float f = position.y > contactHeight ? (position.y - contactHeight) / (position.y - next.y) : 0.0f;
            const glm::vec3 contact = position + (next - position) * f;
            return {contact.x, 0.0f, contact.z};
        }
        position = next;
    }
    return {position.x, 0.0f, position.z};
}

void BallFlight::Advance(glm::vec3& position, glm::vec3& velocity, int steps) const {
    const float keep = std::exp(-drag * step);
    // The physics damps the velocity first and adds gravity's pull after.
    for (int i = 0; i < steps; ++i) {
        velocity = velocity * keep + gravity * step;
        position += velocity * step;
    }
}
