/*
 * Moves the stick's background to the touch point, shows it while the finger is down, and runs the
 * registered callbacks after the base stick has handled the event.
 */
#include "game/gameplay/players/input/FloatingJoystick.h"

#include "engine/core/GameObject.h"

engine::Transform* FloatingJoystick::GetCurrentObject() const { return &transform(); }

void FloatingJoystick::Start() {
    Joystick::Start();
    ShowBackground(false);
}

void FloatingJoystick::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (background) background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
    ShowBackground(true);
    // The press is handed on as a drag only after the background has moved to the finger.
    Joystick::OnDrag(eventData);
    if (onPointerDown_) onPointerDown_();
}

void FloatingJoystick::OnPointerUp(engine::ui::PointerEventData& eventData) {
    ShowBackground(false);
    Joystick::OnPointerUp(eventData);
    if (onPointerUp_) onPointerUp_();
}

void FloatingJoystick::ShowBackground(bool visible) {
    if (background) background->gameObject().SetActive(visible);
}
