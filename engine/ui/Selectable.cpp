/*
 * Pointer events only set a pressed flag; the tint is worked out afresh from the current state
 * after each event and in every LateUpdate.
 */
#include "engine/ui/Selectable.h"

namespace engine::ui {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    RefreshLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    RefreshLook();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

void Selectable::RefreshLook() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // the image may be added after the button
    if (!targetGraphic) return;
    // Tests the interactable flag alone, so a component that is merely switched off keeps its
    // normal colour.
    targetGraphic->SetTint(!interactable ? disabledColor : isPressed() ? pressedColor : normalColor);
}

}  // namespace engine::ui
