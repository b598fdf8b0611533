#pragma once
#include <string_view>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

enum class KeyCode { LeftArrow, RightArrow, UpArrow, DownArrow, A, D, W, S, Return, KeypadEnter, Space, Escape, Count };
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, Count };  // -1..1, y up
enum class GamepadButton { South, DpadLeft, DpadRight, DpadUp, DpadDown, Count };

// Keyboard, gamepad and pointer state of the running game. The window feeds it from the
// platform's events; tests and the autopilot feed it through the same setters.
//
// Raw axes: "Horizontal" (left/right arrows, A/D, d-pad, left stick x), "Vertical" (up/down
// arrows, W/S, d-pad, left stick y) and "Submit" (Enter, keypad Enter, the gamepad's south button).
class Input {
public:
    static float GetAxisRaw(std::string_view axis);
    // One gamepad stick axis with the dead zone applied.
    static float GetGamepadAxis(GamepadAxis axis);
    static bool GetKey(KeyCode key);

    static void SetKey(KeyCode key, bool down);
    static void SetGamepadAxis(GamepadAxis axis, float value);
    static void SetGamepadButton(GamepadButton button, bool down);
    // An override wins over every device until cleared; the autopilot steers with it.
    static void SetAxisOverride(std::string_view axis, float value);
    static void ClearAxisOverride(std::string_view axis);

    // Pointer changes wait in a queue until the user interface takes them, once a frame.
    static void PushPointer(const PointerEvent& event);
    static void InjectPointerDown(int pointerId, glm::vec2 position) { PushPointer({pointerId, PointerPhase::Down, position}); }
    static void InjectPointerMove(int pointerId, glm::vec2 position) { PushPointer({pointerId, PointerPhase::Move, position}); }
    static void InjectPointerUp(int pointerId, glm::vec2 position) { PushPointer({pointerId, PointerPhase::Up, position}); }
    static std::vector<PointerEvent> TakePointerEvents();

    // Pointers now held down (mouse with a button pressed, fingers on the screen).
    static int pointerCount();

    // Whether the player plays by touch: the last thing used was a finger on the screen
    // rather than a key. The window sets it from the platform's events.
    static bool touchInUse();
    static void SetTouchInUse(bool touch);

    // Lets go of every key and gamepad button (the window lost focus and would miss the releases).
    static void ReleaseKeysAndButtons();
    // Back to nothing pressed, no overrides, no queued pointers.
    static void Reset();

    static constexpr float kStickDeadZone = 0.2f;
};

}  // namespace engine
