#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/RectGeometry.h"

namespace engine::ui {

// Something a canvas draws in its object's rect. A raycast target catches pointers.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // The colour drawn: the own colour times the tint a button or slider sets for its state.
    glm::vec4 drawColor() const { return color * tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }

    virtual void Populate(OverlayBatch& batch, const RectGeometry& geometry) = 0;
    virtual bool HitTest(glm::vec2 screen, const RectGeometry& geometry) const { return geometry.Contains(screen); }

private:
    glm::vec4 tint_{1.0f};
};

}  // namespace engine::ui
