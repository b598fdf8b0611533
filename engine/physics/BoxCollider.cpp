#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    Changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    half = glm::max(half, glm::vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Thin boxes such as a net need a margin smaller than their half thickness.
    float smallest = std::min({half.x, half.y, half.z});
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
}

float BoxCollider::InnerRadius(const glm::vec3& scale) const {
    glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    return std::min({half.x, half.y, half.z});
}

}  // namespace engine
