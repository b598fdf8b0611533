#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box volume; size is the full extent along each local axis.
class BoxCollider : public Collider {
public:
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& size);

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
