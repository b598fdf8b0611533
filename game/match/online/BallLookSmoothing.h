#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// Draws the online ball's look where the ball was and lets it catch up with the ball over a
// moment when a late record moves the ball on (a shot flown on by the time it took to
// arrive, a bounce taken from the master): the ball itself jumps, what the player sees
// glides.
class BallLookSmoothing : public engine::Component {
public:
    static constexpr float GlideSeconds = 0.12f;

    // The child that carries the ball's look.
    engine::Transform* look = nullptr;

    // The ball went from `from` to `to` at once.
    void Jumped(const glm::vec3& from, const glm::vec3& to);

protected:
    void LateUpdate() override;

private:
    glm::vec3 offset_{0.0f};
    float left_ = 0.0f;
};
