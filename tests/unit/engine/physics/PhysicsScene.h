/*
 * Builds the boxes and balls that the physics tests share, records the callbacks they receive and
 * advances the engine by fixed steps. Callbacks become short strings such as "enter Out" or "hit
 * Net", in order of arrival, so a test can compare a whole history at once.
 */
#pragma once
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Writes down every physics callback its object receives, with the other object's tag.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> events;
    // Overwritten by every collision, so it describes only the latest hit.
    engine::Collision lastCollision;

    void OnTriggerEnter(engine::GameObject& other) override { events.push_back("enter " + other.tag()); }
    void OnTriggerExit(engine::GameObject& other) override { events.push_back("exit " + other.tag()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        events.push_back("hit " + c.gameObject->tag());
        lastCollision = c;
    }
    int Count(const std::string& event) const {
        int n = 0;
        // Compares the whole string, so the verb and the tag must both match.
        for (auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
};

// No Rigidbody is added, so gravity doesn't move the box, and a test moves it through its
// transform.
inline engine::GameObject* Box(const std::string& tag, const glm::vec3& position, const glm::vec3& size,
                               bool trigger = false) {
    auto* o = engine::GameObject::Create(tag);
    o->SetTag(tag);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
}

inline engine::GameObject* Ball(const glm::vec3& position, float radius = 0.0375f) {
    auto* o = engine::GameObject::Create("Ball");
    o->SetTag("Ball");
    o->transform().SetPosition(position);
    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetMass(0.026f);
    // The ball is small enough to skip past thin colliders between steps. Tests of the discrete
    // mode override this.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    return o;
}

// Frames of 1/50 s, one fixed step each.
inline void Steps(engine::Engine& engine, int steps) { testing_support::RunFrames(engine, steps, 0.02); }

}  // namespace physics_test
