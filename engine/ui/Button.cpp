/*
 * Passes a click to the onClick listeners only while interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
