#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine
class PhotonView;

// Colours a networked reticle: one's own reticle in one colour, every other player's in
// another, so that a player never takes someone else's aim for their own.
class AimPrecisionSync : public engine::Component {
public:
    engine::MeshRenderer* meshRenderer = nullptr;
    std::shared_ptr<engine::Material> myAimMaterial;
    std::shared_ptr<engine::Material> otherAimMaterial;
    PhotonView* photonView = nullptr;

protected:
    void Start() override;
};
