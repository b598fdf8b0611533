#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

// Scrolls a material's texture sideways at offsetSpeed texture widths a second.
class MaterialOffsetAnimator : public engine::Component {
public:
    std::shared_ptr<engine::Material> targetMaterial;
    float offsetSpeed = 0.1f;
    std::string textureOffsetProperty = "_MainTex";

protected:
    void Update() override;
};
