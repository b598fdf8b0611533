#pragma once
#include <functional>

class PlayerDoubleJoystickInput;

// Shows or hides the local player's on-screen controls. The match flow knows the controls
// only by name; the match set-up installs the operations when it creates them.
class ControlsVisibility {
public:
    static inline std::function<void(PlayerDoubleJoystickInput*, bool visible)> apply;
    static inline std::function<bool(PlayerDoubleJoystickInput*)> shown;

    static void Set(PlayerDoubleJoystickInput* controls, bool visible) {
        if (controls && apply) apply(controls, visible);
    }
    // Without controls, or without a way to tell, they count as hidden.
    static bool IsShown(PlayerDoubleJoystickInput* controls) { return controls && shown && shown(controls); }
};
