/*
 * Resolves anchors, pivots and offsets into rects on screen. GeometryOf climbs to the nearest
 * canvas, or to the topmost object, and applies ChildGeometry on the way back down; nothing is
 * cached, so each call reflects the current transforms and screen size.
 * AnchoredPositionForScreenPoint goes the other way, from a pixel to an offset. The anchored
 * position is the x and y of the transform's local position, not a separate field.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

glm::mat3 Translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 RotationScale(float radians, glm::vec2 s) {
    float c = std::cos(radians), n = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
    m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
    return m;
}

// The defaults describe an object without a RectTransform: it fills its parent's rect.
struct Layout {
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, sizeDelta{0.0f};
};

Layout LayoutOf(const Transform& t) {
    if (auto* rect = t.gameObject().GetComponent<RectTransform>()) {
        return {rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta};
    }
    return {};
}

glm::vec2 AnchorReference(const RectGeometry& parent, const Layout& layout) {
    // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 refer to the
    // parent's middle.
    return parent.LocalAt(glm::mix(layout.anchorMin, layout.anchorMax, layout.pivot));
}

}  // namespace

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    glm::vec3 p = transform().localPosition();
    // Keeps z, which the layout does not use.
    transform().SetLocalPosition({position, p.z});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets of 10 left and 30 right in a parent 100 wide give a width of 60 and, below, an offset
    // of -10.
    sizeDelta = {-(left + right), -(bottom + top)};
    SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

RectGeometry RectTransform::geometry() const { return GeometryOf(transform()); }

RectGeometry RectTransform::ChildGeometry(const RectGeometry& parent, const Transform& child) {
    Layout layout = LayoutOf(child);
    RectGeometry g;
    g.pivot = layout.pivot;
    // With equal anchors the first term is zero and sizeDelta is the size itself.
    g.size = (layout.anchorMax - layout.anchorMin) * parent.size + layout.sizeDelta;
    glm::vec2 origin = AnchorReference(parent, layout) + glm::vec2(child.localPosition());
    float angle = glm::radians(child.localEulerAngles().z);
    // Read from right to left: scale and rotate about the pivot, move to the origin in the parent,
    // then map to the screen.
    g.toScreen = parent.toScreen * Translation(origin) * RotationScale(angle, glm::vec2(child.localScale()));
    return g;
}

RectGeometry RectTransform::GeometryOf(const Transform& transform) {
    // A canvas ends the climb, so its own anchors and its parents have no effect on the layout.
    if (auto* canvas = Canvas::Of(transform.gameObject())) return canvas->RootGeometry(Screen::size());
    if (!transform.parent()) return Canvas::ScreenGeometry(Screen::size(), 1.0f);
    return ChildGeometry(GeometryOf(*transform.parent()), transform);
}

glm::vec2 RectTransform::AnchoredPositionForScreenPoint(glm::vec2 screen) const {
    const Transform& t = transform();
    RectGeometry parent = t.parent() ? GeometryOf(*t.parent()) : Canvas::ScreenGeometry(Screen::size(), 1.0f);
    // Subtracts the same anchor reference that ChildGeometry adds, so setting the result puts the
    // pivot on the point.
    return parent.ToLocal(screen) - AnchorReference(parent, LayoutOf(t));
}

}  // namespace engine::ui
