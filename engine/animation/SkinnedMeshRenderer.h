#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// A body made of mesh parts on the bones of a skeleton, drawn with one material list: each
// part is bound to a slot of the list and draws with that slot's material (none when the
// slot is empty or missing). Swapping an entry of the list re-dresses every part bound to it.
class SkinnedMeshRenderer : public Component {
public:
    struct Part {
        MeshRenderer* renderer;
        int slot;
    };

    // A copy of the list, to change and hand back with SetMaterials.
    std::vector<std::shared_ptr<Material>> materials() const { return materials_; }
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> material() const { return materials_.empty() ? nullptr : materials_.front(); }

    void AddPart(MeshRenderer& renderer, int slot);
    const std::vector<Part>& parts() const { return parts_; }

private:
    void Dress(const Part& part) const;

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<Part> parts_;
};

}  // namespace engine
