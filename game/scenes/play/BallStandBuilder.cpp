/*
 * Draws the ball's stand from simple meshes sized from the volume the caller passes, with y
 * running from -size.y/2 at the floor to +size.y/2 at the cup's rim. Build stacks foot, post and
 * cup, then rings the cup with prongs and the spokes that join them to it. Part makes each piece a
 * child object with its own renderer.
 */
#include "game/scenes/play/BallStandBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

const glm::vec4 FootColour{0.50f, 0.53f, 0.57f, 1.0f};
const glm::vec4 MetalColour{0.80f, 0.82f, 0.85f, 1.0f};

constexpr float FootHeight = 0.04f;
constexpr float PostRadius = 0.022f;
constexpr float CupRadius = 0.07f;
constexpr float CupHeight = 0.04f;
constexpr int Prongs = 6;
constexpr float ProngRadius = 0.009f;
constexpr float ProngHeight = 0.09f;
// Outside the ball as it is drawn (its look is larger than its collider).
constexpr float ProngCircle = 0.105f;

// The position is local to the stand, so the parts follow wherever the caller puts it.
engine::GameObject* Part(engine::GameObject& stand, const std::string& name, std::shared_ptr<engine::Mesh> mesh, const glm::vec3& at,
          const glm::vec4& colour) {
    engine::GameObject* part = engine::GameObject::Create(name, &stand.transform());
    part->transform().SetLocalPosition(at);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetMaterial(engine::Material::Colored("BallStand" + name, colour));
    return part;
}

}  // namespace

void BallStandBuilder::Build(engine::GameObject& stand, const glm::vec3& size) {
    const float bottom = -size.y * 0.5f;
    const float top = size.y * 0.5f;
    const float footRadius = std::max(size.x, size.z) * 0.6f;
    Part(stand, "Foot", engine::Mesh::Cylinder(footRadius, FootHeight, 32), {0.0f, bottom + FootHeight * 0.5f, 0.0f}, FootColour);
    const float postBottom = bottom + FootHeight;
    // Foot and cup take 0.04 each, so a stand 1.0 high gets a post from -0.46 to 0.46. The height
    // must be over 0.08 for the post to have any length.
    const float postTop = top - CupHeight;
    Part(stand, "Post", engine::Mesh::Cylinder(PostRadius, postTop - postBottom, 16),
         {0.0f, (postBottom + postTop) * 0.5f, 0.0f}, MetalColour);
    Part(stand, "Cup", engine::Mesh::Cylinder(CupRadius, CupHeight, 24), {0.0f, top - CupHeight * 0.5f, 0.0f}, MetalColour);
    // Prongs run from the middle of the cup's height, top - 0.02, to top + 0.07, so they rise past
    // the stand's top. One mesh is shared by them all.
    auto prong = engine::Mesh::Cylinder(ProngRadius, ProngHeight, 8);
    for (int i = 0; i < Prongs; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(Prongs);
        Part(stand, "Prong" + std::to_string(i + 1), prong,
             {ProngCircle * std::cos(angle), top - CupHeight * 0.5f + ProngHeight * 0.5f, ProngCircle * std::sin(angle)},
             MetalColour);
    }
    // Prongs spread out from the cup's rim to hold the ball between them.
    for (int i = 0; i < Prongs; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(Prongs);
        // A spoke overruns the gap by a prong radius at both ends: 0.053 long and centred at
        // 0.0875, it reaches from 0.061, inside the cup, to 0.114, the prong's outer face.
        engine::GameObject* spoke =
            Part(stand, "Spoke" + std::to_string(i + 1),
                 engine::Mesh::Box({ProngCircle - CupRadius + ProngRadius * 2.0f, ProngRadius * 2.0f, ProngRadius * 2.0f}),
                 {(CupRadius + ProngCircle) * 0.5f * std::cos(angle), top - CupHeight * 0.5f,
                  (CupRadius + ProngCircle) * 0.5f * std::sin(angle)},
                 MetalColour);
        // A positive turn about y swings +x towards -z, while the ring runs towards +z, so the
        // angle is negated: the spoke at 60 degrees is turned by -60.
        spoke->transform().SetLocalEulerAngles({0.0f, -angle * 57.29578f, 0.0f});
    }
}
