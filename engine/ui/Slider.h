#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A value between minValue and maxValue set by pressing or dragging along the slider's rect
// from left to right. The fill rect stretches to the value; the handle sits at it.
class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    // Clamps (and rounds for whole numbers); listeners hear of a change only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    void SetFromPointer(glm::vec2 screen);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace engine::ui
