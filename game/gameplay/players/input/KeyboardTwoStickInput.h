#pragma once
#include "engine/core/Component.h"
#include "game/gameplay/players/input/VirtualStick.h"

class IPlayerJoystickMovement;
class PlayerDoubleJoystickInput;
namespace engine::ui {
class Joystick;
}

// Plays the two-stick scheme from a keyboard or gamepad by working the on-screen sticks:
// W A S D (or the gamepad's left stick and d-pad) push the movement stick, the arrow keys
// push the aim stick, and Space, Enter or the gamepad's south button let go of the aim
// stick, which serves or shoots. Put next to the PlayerDoubleJoystickInput it drives.
class KeyboardTwoStickInput : public engine::Component {
public:
    // Pointer ids well above the fingers a screen reports.
    static constexpr int MovementPointerId = 90;
    static constexpr int AimPointerId = 91;

    PlayerDoubleJoystickInput* controls = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct StickCast {
        IPlayerJoystickMovement* from = nullptr;
        engine::ui::Joystick* to = nullptr;
        engine::ui::Joystick* Of(IPlayerJoystickMovement* stick);
    };

    StickCast movementCast_, aimCast_;
    VirtualStick movement_{MovementPointerId};
    VirtualStick aim_{AimPointerId};
    bool releaseWasDown_ = false;
};
