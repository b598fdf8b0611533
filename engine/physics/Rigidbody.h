#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class CollisionDetectionMode {
    Discrete,
    // Swept so that a fast, small body cannot pass through thin obstacles between steps.
    Continuous,
    // Swept the same way against fixed solid geometry only: how its steps are split then
    // depends on nothing that moves, so copies of the body flown from the same state in
    // different worlds (one per networked client) take the same path.
    ContinuousAgainstStatic,
};

// A simulated body. Dynamic bodies are moved by the physics and drive their transform;
// kinematic bodies follow their transform. The solid colliders of the same object form
// its shape. Deactivating the object takes the body out of the world; reactivating it
// puts it back, at rest, where the transform is by then.
class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Linear drag: without other forces the speed falls as exp(-drag * t).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    // The body's pose; setting it moves the body and its transform at once.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);

    // Kept while the body is out of the world.
    glm::vec3 storedVelocity() const { return velocity_; }
    glm::vec3 storedAngularVelocity() const { return angularVelocity_; }
    void Store(const glm::vec3& velocity, const glm::vec3& angular) { velocity_ = velocity; angularVelocity_ = angular; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace engine
