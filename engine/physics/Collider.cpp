/*
 * Keeps the physics world in step with a collider: enabling, disabling or changing it rebuilds the
 * Bullet objects of its whole game object.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Changed();
}

void Collider::SetMeetsTriggers(bool meets) {
    if (meetsTriggers_ == meets) return;
    meetsTriggers_ = meets;
    Changed();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// Enabling creates the world if there is none; OnDisable and Changed use it only if it exists, so
// teardown cannot bring up a new one.
void Collider::OnEnable() { PhysicsWorld::Instance().Rebuild(gameObject()); }

void Collider::OnDisable() {
    if (auto* world = PhysicsWorld::Existing()) world->Rebuild(gameObject());
}

void Collider::Changed() {
    if (!isActiveAndEnabled()) return;
    if (auto* world = PhysicsWorld::Existing()) world->Rebuild(gameObject());
}

}  // namespace engine
