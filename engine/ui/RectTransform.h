#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectGeometry.h"

namespace engine::ui {

// The rectangle of a widget inside its parent's rectangle. The anchors are fractions of the
// parent rect; the anchored position is the object's local position (x, y), so moving the
// transform moves the widget; sizeDelta is the size beyond the anchors' span.
// Objects under a canvas without a RectTransform fill their parent.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; }
    // Fills the parent rect with the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rect's place on screen this moment.
    RectGeometry geometry() const;
    glm::vec2 size() const { return geometry().size; }
    bool ContainsScreenPoint(glm::vec2 screen) const { return geometry().Contains(screen); }
    // A screen point in this rect's local coordinates (origin at the pivot).
    glm::vec2 ScreenPointToLocal(glm::vec2 screen) const { return geometry().ToLocal(screen); }
    // The anchored position that puts this rect's pivot on the screen point.
    glm::vec2 AnchoredPositionForScreenPoint(glm::vec2 screen) const;

    // The geometry of any object: its canvas's screen rect, or its rect inside its parent's.
    static RectGeometry GeometryOf(const Transform& transform);
    static RectGeometry ChildGeometry(const RectGeometry& parent, const Transform& child);
};

}  // namespace engine::ui
