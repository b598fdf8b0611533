/*
 * Holds a capsule's size and axis and supplies the shape and inner radius that the physics world
 * asks of a collider.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule volume along one local axis; height includes both caps.
class CapsuleCollider : public Collider {
public:
    // The values double as vector indices: CreateShape uses them to pick the scale along the axis.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Axis direction() const { return direction_; }
    void SetDirection(Axis axis);

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;

private:
    float ScaledRadius(const glm::vec3& scale) const;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace engine
