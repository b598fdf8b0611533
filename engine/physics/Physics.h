#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// World-wide physics settings.
class Physics {
public:
    static constexpr int kLayerCount = GameObject::kLayerCount;

    // Acceleration of every body that uses gravity, in units per second squared.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);

    // Whether colliders on two layers (GameObject::layer) meet at all: contacts, trigger
    // overlaps and the sweeps of fast bodies. Every pair of layers meets until told otherwise.
    // Objects already in the world on either layer are set up again, so an overlap that the
    // change ends is reported as an exit.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Shorthand: the layer meets these layers only (bit i for layer i).
    static void SetLayerMeetsOnly(int layer, unsigned mask);
    static unsigned LayersMetBy(int layer);
};

}  // namespace engine
