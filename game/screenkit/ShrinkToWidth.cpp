/*
 * Fits a widget to its parent's width by setting its x and y scale, keeping z.
 */
#include "game/screenkit/ShrinkToWidth.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

ShrinkToWidth* ShrinkToWidth::Add(engine::GameObject& widget, float designWidth) {
    auto* shrink = widget.AddComponent<ShrinkToWidth>();
    shrink->designWidth = designWidth;
    shrink->Apply();
    return shrink;
}

void ShrinkToWidth::Apply() {
    engine::Transform* parent = transform().parent();
    if (!parent || designWidth <= 0.0f) return;
    float width = engine::ui::RectTransform::GeometryOf(*parent).size.x;
    if (width <= 0.0f) return;
    // With designWidth 1920, a parent 1440 wide gives 0.75, and one 2400 wide gives 1.25, held to
    // 1.
    float scale = std::min(1.0f, width / designWidth);
    glm::vec3 now = transform().localScale();
    if (now.x != scale || now.y != scale) transform().SetLocalScale({scale, scale, now.z});
}
