#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class Rigidbody;

// The running engine's physics: one Bullet world, created on first use on a hidden object
// that lives as long as the engine. Each fixed step it moves kinematic bodies to their
// transforms, simulates (splitting the step for fast continuous bodies so they cannot skip
// thin obstacles), writes dynamic bodies back to their transforms, then reports new and
// ended trigger overlaps and new solid contacts to every component of both objects.
// Collision::relativeVelocity is the receiver's velocity minus the other's, before impact;
// Collision::normal points from the other object towards the receiver.
class PhysicsWorld : public Component {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Instance();
    static PhysicsWorld* Existing();

    // Re-creates the Bullet objects of this object (or of it and its descendants) from its
    // live Rigidbody and colliders, at the pose its transform has now.
    void Rebuild(GameObject& object);
    void RebuildHierarchy(GameObject& root);
    // Sets up again every object on one of these layers (bit i for layer i).
    void RebuildLayers(unsigned layers);

    void ApplyGravity(const glm::vec3& gravity);
    // One simulation step of dtSeconds; the fixed-step phase calls it with the fixed delta time.
    void Step(float dtSeconds);

    btRigidBody* FindBody(const Rigidbody& body) const;
    // The body was moved through its Rigidbody: take the transform's pose as the new synced pose.
    void BodyMoved(const Rigidbody& body);

    size_t objectCount() const;
    int substepsOfLastStep() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int phaseHandler_ = 0;
};

}  // namespace engine
