/*
 * Gives the physics a Bullet sphere sized by the largest scale axis, ignoring its sign.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {

namespace {
float LargestAxis(const glm::vec3& v) {
    glm::vec3 a = glm::abs(v);
    return std::max({a.x, a.y, a.z});
}
}  // namespace

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero scale from yielding a zero
    // radius.
    return std::make_unique<btSphereShape>(std::max(1e-4f, radius_ * LargestAxis(scale)));
}

float SphereCollider::InnerRadius(const glm::vec3& scale) const { return radius_ * LargestAxis(scale); }

}  // namespace engine
