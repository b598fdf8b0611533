#pragma once

namespace engine {
class Transform;
}
class PlayerDoubleJoystickInput;

// Builds the local player's two-stick control set under a canvas: a movement stick at the
// bottom left, a floating aim stick over the right of the screen, and the keyboard and
// gamepad mapping onto both. Call Initialize on the result with the player's controller.
class TwoStickControls {
public:
    struct Settings {
        float movementDeadZone = 0.1f;
        float aimDeadZone = 0.05f;
        float stickSize = 300.0f;
        float handleSize = 130.0f;
        bool keyboardAndGamepad = true;
    };

    static PlayerDoubleJoystickInput* Build(engine::Transform& canvas, const Settings& settings);
    static PlayerDoubleJoystickInput* Build(engine::Transform& canvas) { return Build(canvas, Settings{}); }
};
