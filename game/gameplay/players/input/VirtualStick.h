#pragma once
#include <glm/glm.hpp>

namespace engine::ui {
class Joystick;
}

// Works an on-screen stick the way a finger does: presses, drags and lets go through the
// engine's pointer queue, so the stick, and whatever listens to it, cannot tell it from a
// touch. The events take effect when the user interface reads the queue, next frame.
class VirtualStick {
public:
    explicit VirtualStick(int pointerId) : pointerId_(pointerId) {}

    // Holds the stick pushed in a direction (each axis -1..1; a zero direction holds it
    // pressed in the middle). A hidden stick is let go.
    void Hold(engine::ui::Joystick* stick, glm::vec2 direction);
    // Lets go of a held stick; with tapIfIdle a stick that is not held is pressed and let go.
    void Release(engine::ui::Joystick* stick, bool tapIfIdle = false);
    bool held() const { return held_; }
    int pointerId() const { return pointerId_; }

private:
    static bool Usable(const engine::ui::Joystick* stick);
    static glm::vec2 PressPoint(const engine::ui::Joystick& stick);
    static float ScreenRadius(const engine::ui::Joystick& stick);

    int pointerId_;
    bool held_ = false;
    glm::vec2 press_{0.0f};
    glm::vec2 last_{0.0f};
};
