/*
 * Turns a radius, a full height and an axis into a Bullet capsule at a given world scale. Each
 * setter ends in Changed(), so a live collider's Bullet objects are rebuilt with the new size.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Changed();
}

void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    Changed();
}

// The larger scale across the axis sets the radius, so the capsule stays round under uneven scale.
float CapsuleCollider::ScaledRadius(const glm::vec3& scale) const {
    glm::vec3 a = glm::abs(scale);
    switch (direction_) {
        case Axis::X: return radius_ * std::max(a.y, a.z);
        case Axis::Z: return radius_ * std::max(a.x, a.y);
        case Axis::Y: break;
    }
    return radius_ * std::max(a.x, a.z);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    float radius = std::max(1e-4f, ScaledRadius(scale));
    // With radius 0.5, height 2 and scale (1, 3, 1) along Y, the radius stays 0.5 and the straight
    // part is 2 * 3 - 1 = 5.
    float axisScale = std::abs(scale[static_cast<int>(direction_)]);
    // Bullet measures the straight part between the two cap centres.
    float straight = std::max(0.0f, height_ * axisScale - 2.0f * radius);
    switch (direction_) {
        case Axis::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
        case Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
        case Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(radius, straight);
}

float CapsuleCollider::InnerRadius(const glm::vec3& scale) const { return ScaledRadius(scale); }

}  // namespace engine
