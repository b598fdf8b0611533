/*
 * Checks the geometry of transforms: poses inherited from a parent, conversion between Euler
 * angles and quaternions, and movement in either frame. Angles are in degrees, and forward is +z
 * when nothing is turned. Results are compared per component with a small tolerance, since they
 * pass through floating-point rotations.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
using namespace engine;

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, ChildPoseFollowsParentAndSurvivesReparenting) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 2});
    // Turning right by 90 degrees points the parent's forward along +x.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});

    // Leaving the parent keeps the world pose, so the local values are rewritten to the position
    // and turn the child had in the world.
    child->transform().SetParent(nullptr);
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().eulerAngles(), {0, 90, 0});
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    // Angles are compared as plain numbers, so 350 must come back as 350 and not as the equal turn
    // of -10.
    for (glm::vec3 e : {glm::vec3(0, 180, 0), glm::vec3(30, 45, 10), glm::vec3(350, 270, 5)}) {
        ExpectNear(Transform::EulerFromQuaternion(Transform::QuaternionFromEuler(e)), e);
    }
}

TEST(TransformTest, LookAtAndTranslateInOwnOrWorldFrame) {
    Engine engine;
    Transform& t = GameObject::Create("t")->transform();
    t.LookAt({0, 0, -5});
    ExpectNear(t.forward(), {0, 0, -1});
    ExpectNear(t.eulerAngles(), {0, 180, 0});
    // Facing -z, one step along its own forward leads to z = -1; the same step in the world frame
    // leads back to 0.
    t.Translate({0, 0, 1}, Space::Self);
    ExpectNear(t.position(), {0, 0, -1});
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.position(), {0, 0, 0});
}

}  // namespace
