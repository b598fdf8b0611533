#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A picture or a plain colour filling its rect; a filled image shows only a part of itself,
// growing across, up or round as its fill amount goes from 0 to 1.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Texture> sprite;  // null: the colour alone
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Drawn clamped to 0..1.
    float fillAmount = 1.0f;
    void SetFillAmount(float amount);

    void Populate(OverlayBatch& batch, const RectGeometry& geometry) override;

private:
    void AddRect(OverlayBatch& batch, const RectGeometry& g, glm::vec2 lo, glm::vec2 hi) const;
    void AddRadial(OverlayBatch& batch, const RectGeometry& g, float fill) const;
};

}  // namespace engine::ui
