/*
 * Hands materials to the registered mesh renderers by slot, whichever of the two arrives first.
 */
#include "engine/animation/SkinnedMeshRenderer.h"

#include "engine/core/Engine.h"

namespace engine {

void SkinnedMeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    for (const Part& part : parts_) Dress(part);
}

void SkinnedMeshRenderer::AddPart(MeshRenderer& renderer, int slot) {
    parts_.push_back({&renderer, slot});
    Dress(parts_.back());
}

void SkinnedMeshRenderer::Dress(const Part& part) const {
    // Parts stay listed after their renderer is destroyed, so the pointer is checked before use.
    if (!Engine::Current().IsAlive(part.renderer)) return;
    // A slot without a material clears the renderer's.
    bool has = part.slot >= 0 && static_cast<size_t>(part.slot) < materials_.size();
    part.renderer->SetMaterial(has ? materials_[static_cast<size_t>(part.slot)] : nullptr);
}

}  // namespace engine
