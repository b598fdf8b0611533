#pragma once
#include <functional>

class PlayerDoubleJoystickInput;

// Shows or hides the local player's on-screen controls. The match flow knows the controls
// only by name; the match set-up installs the operation when it creates them.
class ControlsVisibility {
public:
    static inline std::function<void(PlayerDoubleJoystickInput*, bool visible)> apply;

    static void Set(PlayerDoubleJoystickInput* controls, bool visible) {
        if (controls && apply) apply(controls, visible);
    }
};
