#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
glm::vec3& Gravity() {
    static glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    return gravity;
}
}  // namespace

glm::vec3 Physics::gravity() { return Gravity(); }

void Physics::SetGravity(const glm::vec3& gravity) {
    Gravity() = gravity;
    if (auto* world = PhysicsWorld::Existing()) world->ApplyGravity(gravity);
}

}  // namespace engine
