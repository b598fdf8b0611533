/*
 * Holds a body's settings and velocities and passes them on to its Bullet counterpart, which is
 * looked up through PhysicsWorld on each call and not kept here. Settings such as mass or the
 * kinematic flag reach the simulation by re-creating the Bullet body through Changed, whereas
 * velocities are written straight into it. Reads prefer the live body and fall back to the stored
 * velocity or the transform when there is none. Enabling the component creates the world if
 * needed; the other methods work with one that already exists.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

btRigidBody* BodyOf(const Rigidbody& r) {
    auto* world = PhysicsWorld::Existing();
    return world ? world->FindBody(r) : nullptr;
}
}  // namespace

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    // An equal value returns early, because a change costs a whole rebuild.
    if (useGravity_ == use) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed();
    // A body let go by whatever moved it starts at rest.
    if (!kinematic) {
        // These come after Changed so that they reach the re-created body and not the one it
        // replaces.
        SetVelocity(glm::vec3(0.0f));
        SetAngularVelocity(glm::vec3(0.0f));
    }
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (BodyOf(*this)) Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (BodyOf(*this)) Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    Changed();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (detection_ == mode) return;
    detection_ = mode;
    Changed();
}

glm::vec3 Rigidbody::velocity() const {
    if (auto* b = BodyOf(*this)) return ToGlm(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (auto* b = BodyOf(*this)) b->setLinearVelocity(ToBt(velocity));
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (auto* b = BodyOf(*this)) return ToGlm(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (auto* b = BodyOf(*this)) b->setAngularVelocity(ToBt(radiansPerSecond));
}

glm::vec3 Rigidbody::position() const {
    if (auto* b = BodyOf(*this)) return ToGlm(b->getWorldTransform().getOrigin());
    return transform().position();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    transform().SetPosition(position);
    if (auto* world = PhysicsWorld::Existing()) world->BodyMoved(*this);
}

glm::quat Rigidbody::rotation() const {
    if (auto* b = BodyOf(*this)) {
        btQuaternion q = b->getWorldTransform().getRotation();
        // glm::quat takes w first, whereas Bullet keeps it last.
        return glm::quat(q.w(), q.x(), q.y(), q.z());
    }
    return transform().rotation();
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    transform().SetRotation(rotation);
    if (auto* world = PhysicsWorld::Existing()) world->BodyMoved(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Instance().RebuildHierarchy(gameObject()); }

void Rigidbody::OnDisable() {
    if (auto* world = PhysicsWorld::Existing()) world->RebuildHierarchy(gameObject());
    // Cleared after the rebuild, so that any velocity stored during it is dropped and the next
    // enable starts at rest.
    Store(glm::vec3(0.0f), glm::vec3(0.0f));
}

void Rigidbody::Changed() {
    // While inactive, the field alone keeps the new value; OnEnable rebuilds with it later.
    if (!isActiveAndEnabled()) return;
    if (auto* world = PhysicsWorld::Existing()) world->Rebuild(gameObject());
}

}  // namespace engine
