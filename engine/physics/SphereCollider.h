#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere volume; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
