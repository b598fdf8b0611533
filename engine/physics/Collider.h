#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

// How the bounciness or friction of two touching colliders combine. When the two
// colliders ask for different rules, the later one in this list wins.
enum class PhysicsCombine { Average, Minimum, Multiply, Maximum };

// A physics volume on an object. Solid colliders on an object with a Rigidbody form
// that body's shape; all other colliders (and every trigger) follow their transform.
// Contacts and trigger overlaps are reported to every component of the collider's object.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Whether trigger volumes notice this solid collider (and it them). Turn it off for a
    // body whose objects do not care which volumes it stands in: the pair is then never tested.
    bool meetsTriggers() const { return meetsTriggers_; }
    void SetMeetsTriggers(bool meets);
    // 0: no bounce; 1: keeps all its speed.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float value) { bounciness_ = value; }
    float friction() const { return friction_; }
    void SetFriction(float value) { friction_ = value; }
    PhysicsCombine bounceCombine() const { return bounceCombine_; }
    void SetBounceCombine(PhysicsCombine rule) { bounceCombine_ = rule; }
    PhysicsCombine frictionCombine() const { return frictionCombine_; }
    void SetFrictionCombine(PhysicsCombine rule) { frictionCombine_ = rule; }
    // Offset of the volume in the object's local space.
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // The Rigidbody on this object or the nearest parent, if any.
    Rigidbody* attachedRigidbody() const;

    // A Bullet shape for the volume at the given world scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // Radius of the largest sphere that fits inside the volume at the given scale.
    virtual float InnerRadius(const glm::vec3& scale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Size or kind changed: the world rebuilds this object's physics.
    void Changed();

private:
    bool isTrigger_ = false;
    bool meetsTriggers_ = true;
    float bounciness_ = 0.0f;
    float friction_ = 0.6f;
    PhysicsCombine bounceCombine_ = PhysicsCombine::Average;
    PhysicsCombine frictionCombine_ = PhysicsCombine::Average;
    glm::vec3 center_{0.0f};
};

}  // namespace engine
