#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh at its object's transform. A mesh has one material; the list holds more
// for objects whose look is swapped by index (the first entry is the main one).
class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castsBlobShadow = false;
    float blobShadowRadius = 0.3f;
    // Drawn after the scene without a depth test, so nothing hides it (markers that must
    // stay visible behind a net or a player).
    bool drawOnTop = false;

    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(std::shared_ptr<Material> m) {
        if (materials.empty()) materials.push_back(std::move(m));
        else materials.front() = std::move(m);
    }
};

}  // namespace engine
