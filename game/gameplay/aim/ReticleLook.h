#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

// The look of an aim reticle: a flat disc in the reticle's colour with a dark outline ring
// around it, both drawn over everything else, so the point stays visible behind the net
// and the players from either baseline.
class ReticleLook {
public:
    static constexpr float Radius = 0.3f;
    static constexpr float OutlineWidth = 0.08f;
    static constexpr glm::vec4 OutlineColour{0.08f, 0.08f, 0.10f, 0.9f};

    // Adds the disc to the reticle's own object and the outline as a child; answers the
    // disc, whose material is the one to recolour.
    static engine::MeshRenderer* Build(engine::GameObject& reticle, const glm::vec4& colour);
};
