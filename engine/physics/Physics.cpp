/*
 * Keeps gravity and the table of which layers meet in function-local statics, so both can be set
 * before a physics world exists. A change is passed on to the world if there is one; a world
 * created later reads the stored values.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
glm::vec3& Gravity() {
    static glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    return gravity;
}

// Bit b of entry a says whether layers a and b meet. The table stays symmetric because
// IgnoreLayerCollision writes both halves.
std::array<unsigned, Physics::kLayerCount>& Meets() {
    static std::array<unsigned, Physics::kLayerCount> meets = [] {
        std::array<unsigned, Physics::kLayerCount> all{};
        all.fill(~0u);
        return all;
    }();
    return meets;
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= Physics::kLayerCount) throw std::out_of_range("a layer is 0 to 31, not " + std::to_string(layer));
}

void LayersChanged(unsigned layers) {
    if (auto* world = PhysicsWorld::Existing()) world->RebuildLayers(layers);
}
}  // namespace

glm::vec3 Physics::gravity() { return Gravity(); }

void Physics::SetGravity(const glm::vec3& gravity) {
    Gravity() = gravity;
    if (auto* world = PhysicsWorld::Existing()) world->ApplyGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    auto& meets = Meets();
    unsigned before = meets[static_cast<size_t>(a)];
    if (ignore) {
        meets[static_cast<size_t>(a)] &= ~(1u << b);
        meets[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        meets[static_cast<size_t>(a)] |= 1u << b;
        meets[static_cast<size_t>(b)] |= 1u << a;
    }
    // Setting a pair to what it already was costs no rebuild.
    if (meets[static_cast<size_t>(a)] != before) LayersChanged((1u << a) | (1u << b));
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    CheckLayer(a);
    CheckLayer(b);
    return (Meets()[static_cast<size_t>(a)] & (1u << b)) == 0;
}

// Layers missing from the mask are switched off, the layer itself included: layer 3 with mask
// 0b101 meets layers 0 and 2 but not other objects on layer 3.
void Physics::SetLayerMeetsOnly(int layer, unsigned mask) {
    CheckLayer(layer);
    for (int other = 0; other < kLayerCount; ++other) IgnoreLayerCollision(layer, other, (mask & (1u << other)) == 0);
}

unsigned Physics::LayersMetBy(int layer) {
    CheckLayer(layer);
    return Meets()[static_cast<size_t>(layer)];
}

}  // namespace engine
