/*
 * Glides the ball's look from where it was seen to the ball's new place, using an offset that
 * Jumped sets and LateUpdate shrinks to nothing.
 */
#include "game/match/online/BallLookSmoothing.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void BallLookSmoothing::Jumped(const glm::vec3& from, const glm::vec3& to) {
    if (!look) return;
    // What the player sees now, measured from the ball's new place.
    offset_ = look->position() - to;
    if (left_ <= 0.0f) offset_ = from - to;
    left_ = GlideSeconds;
}

void BallLookSmoothing::LateUpdate() {
    if (!look) return;
    if (left_ <= 0.0f) {
        look->SetPosition(transform().position());
        return;
    }
    left_ = std::max(0.0f, left_ - engine::Time::unscaledDeltaTime());
    // With 0.03 s of the 0.12 left, a quarter of the offset remains.
    look->SetPosition(transform().position() + offset_ * (left_ / GlideSeconds));
}
