/*
 * Plays a finger on an on-screen stick by injecting pointer events. The first Hold presses at the
 * stick's middle, later ones move the same pointer, and Release lifts it; held_ keeps the downs
 * and ups paired.
 */
#include "game/gameplay/players/input/VirtualStick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

bool VirtualStick::Usable(const engine::ui::Joystick* stick) {
    return stick && stick->isActiveAndEnabled() && stick->gameObject().activeInHierarchy();
}

// Where a finger would go down: the middle of a stick that shows its background, else the
// middle of the stick's touch area (a floating stick shows its background there).
glm::vec2 VirtualStick::PressPoint(const engine::ui::Joystick& stick) {
    const engine::Transform& at = stick.background && stick.background->gameObject().activeInHierarchy()
                                      ? stick.background->transform()
                                      : stick.transform();
    engine::ui::RectGeometry g = engine::ui::RectTransform::GeometryOf(at);
    return g.ToScreen(g.center());
}

// Half the background's width, measured between two converted points so that it is in screen
// units. Without a background it is 0 and the pointer stays at the press point.
float VirtualStick::ScreenRadius(const engine::ui::Joystick& stick) {
    if (!stick.background) return 0.0f;
    engine::ui::RectGeometry g = engine::ui::RectTransform::GeometryOf(stick.background->transform());
    return glm::length(g.ToScreen(g.center() + glm::vec2(g.size.x * 0.5f, 0.0f)) - g.ToScreen(g.center()));
}

void VirtualStick::Hold(engine::ui::Joystick* stick, glm::vec2 direction) {
    // A stick that goes missing or inactive ends the hold, so the pointer is not left down.
    if (!Usable(stick)) {
        Release(stick);
        return;
    }
    if (!held_) {
        press_ = last_ = PressPoint(*stick);
        engine::Input::InjectPointerDown(pointerId_, press_);
        held_ = true;
    }
    // Offsets count from the first press, not the last position: a press at (200, 300) with radius
    // 150 and direction (0.5, 0) gives (275, 300).
    glm::vec2 target = press_ + glm::clamp(direction, glm::vec2(-1.0f), glm::vec2(1.0f)) * ScreenRadius(*stick);
    if (target != last_) {
        engine::Input::InjectPointerMove(pointerId_, target);
        last_ = target;
    }
}

void VirtualStick::Release(engine::ui::Joystick* stick, bool tapIfIdle) {
    if (held_) {
        // Lifts at the last position without using the stick, which may be null here.
        engine::Input::InjectPointerUp(pointerId_, last_);
        held_ = false;
        return;
    }
    // With nothing held, a press and lift at one point gives the stick a whole touch without a
    // direction.
    if (!tapIfIdle || !Usable(stick)) return;
    glm::vec2 at = PressPoint(*stick);
    engine::Input::InjectPointerDown(pointerId_, at);
    engine::Input::InjectPointerUp(pointerId_, at);
}
