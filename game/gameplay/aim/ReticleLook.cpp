/*
 * Stacks two flat ring meshes, one on the reticle's object and one on a child, and returns only
 * the first so that recolouring never touches the outline.
 */
#include "game/gameplay/aim/ReticleLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

engine::MeshRenderer* ReticleLook::Build(engine::GameObject& reticle, const glm::vec4& colour) {
    auto* disc = reticle.AddComponent<engine::MeshRenderer>();
    // An inner radius of zero fills the ring; the outline begins at 0.3 where the disc ends and
    // runs to 0.38.
    disc->mesh = engine::Mesh::Ring(0.0f, Radius);
    disc->SetMaterial(engine::Material::Colored("Reticle", colour));
    disc->drawOnTop = true;
    engine::GameObject* outline = engine::GameObject::Create("ReticleOutline", &reticle.transform());
    auto* ring = outline->AddComponent<engine::MeshRenderer>();
    ring->mesh = engine::Mesh::Ring(Radius, Radius + OutlineWidth);
    auto material = engine::Material::Colored("ReticleOutline", OutlineColour);
    material->unlit = true;
    ring->SetMaterial(material);
    ring->drawOnTop = true;
    return disc;
}
