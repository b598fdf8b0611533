/*
 * Turns a press or drag into a value, and the value into anchors for the fill and handle. Pointer
 * input and both setters meet in Set, which stores the value, moves the visuals and only then
 * notifies. A listener therefore already reads the new value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    // std::clamp needs ordered bounds, and minValue may be the larger one in a slider that runs
    // backwards.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::SetFromPointer(glm::vec2 screen) {
    RectGeometry g = RectTransform::GeometryOf(transform());
    if (g.size.x <= 0.0f) return;
    // Local x counts from the pivot, so the left edge is subtracted: 200 wide, centred pivot, x =
    // 50 gives (50 + 100) / 200 = 0.75.
    float t = std::clamp((g.ToLocal(screen).x - g.min().x) / g.size.x, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0.0f, fillRect->anchorMin.y};
        fillRect->anchorMax = {t, fillRect->anchorMax.y};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, handleRect->anchorMin.y};
        handleRect->anchorMax = {t, handleRect->anchorMax.y};
    }
}

}  // namespace engine::ui
