/*
 * Gathers keyboard, gamepad and pointer input in one shared State, written by the setters and
 * PushPointer and read by the queries. GetAxisRaw resolves a named axis from an override first and
 * from the devices otherwise. Pointer events wait in a queue until TakePointerEvents empties it,
 * while the set of pressed pointers is kept apart.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, float, std::less<>> overrides;
    std::vector<PointerEvent> queue;
    std::unordered_set<int> down;
    std::unordered_set<std::string> reportedUnknown;
    bool touchInUse = false;
};

State& state() {
    static State s;
    return s;
}

bool Key(KeyCode k) { return state().keys[static_cast<size_t>(k)]; }
bool Button(GamepadButton b) { return state().buttons[static_cast<size_t>(b)]; }

// Opposite directions held together cancel to 0, which Combine takes as at rest and moves on to
// the next source.
float Digital(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

float Stick(GamepadAxis axis) {
    float v = state().axes[static_cast<size_t>(axis)];
    // Values are not rescaled past the dead zone, so the output jumps from 0 to about
    // kStickDeadZone as the stick leaves it.
    return std::fabs(v) < Input::kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// Keys first, then the d-pad, then the stick: the first source that is not at rest wins.
float Combine(float keys, float dpad, float stick) {
    if (keys != 0.0f) return keys;
    if (dpad != 0.0f) return dpad;
    return stick;
}

}  // namespace

float Input::GetGamepadAxis(GamepadAxis axis) { return Stick(axis); }

float Input::GetAxisRaw(std::string_view axis) {
    auto& s = state();
    // An override of 0 counts too and holds the axis at rest whatever is pressed. Names not
    // handled below can also be overridden, and are then not reported.
    if (auto it = s.overrides.find(axis); it != s.overrides.end()) return it->second;
    if (axis == "Horizontal") {
        return Combine(Digital(Key(KeyCode::LeftArrow) || Key(KeyCode::A), Key(KeyCode::RightArrow) || Key(KeyCode::D)),
                       Digital(Button(GamepadButton::DpadLeft), Button(GamepadButton::DpadRight)), Stick(GamepadAxis::LeftX));
    }
    if (axis == "Vertical") {
        return Combine(Digital(Key(KeyCode::DownArrow) || Key(KeyCode::S), Key(KeyCode::UpArrow) || Key(KeyCode::W)),
                       Digital(Button(GamepadButton::DpadDown), Button(GamepadButton::DpadUp)), Stick(GamepadAxis::LeftY));
    }
    if (axis == "Submit") {
        // The conditional binds more loosely than ||, so any one of the three gives 1.
        return Key(KeyCode::Return) || Key(KeyCode::KeypadEnter) || Button(GamepadButton::South) ? 1.0f : 0.0f;
    }
    // insert reports true only the first time, so a query repeated each frame logs a name once.
    if (s.reportedUnknown.insert(std::string(axis)).second) Log::Error("Input axis " + std::string(axis) + " is not set up");
    return 0.0f;
}

bool Input::GetKey(KeyCode key) { return Key(key); }
void Input::SetKey(KeyCode key, bool down) { state().keys[static_cast<size_t>(key)] = down; }
void Input::SetGamepadAxis(GamepadAxis axis, float value) { state().axes[static_cast<size_t>(axis)] = value; }
void Input::SetGamepadButton(GamepadButton button, bool down) { state().buttons[static_cast<size_t>(button)] = down; }

void Input::SetAxisOverride(std::string_view axis, float value) {
    state().overrides.insert_or_assign(std::string(axis), std::clamp(value, -1.0f, 1.0f));
}

void Input::ClearAxisOverride(std::string_view axis) {
    auto& o = state().overrides;
    if (auto it = o.find(axis); it != o.end()) o.erase(it);
}

bool Input::touchInUse() { return state().touchInUse; }
void Input::SetTouchInUse(bool touch) { state().touchInUse = touch; }

void Input::PushPointer(const PointerEvent& event) {
    auto& s = state();
    // Being a set, it counts a repeated Down once, and an Up without a Down changes nothing.
    if (event.phase == PointerPhase::Down) s.down.insert(event.pointerId);
    if (event.phase == PointerPhase::Up) s.down.erase(event.pointerId);
    // Nobody takes the queue in a game without a user interface; keep only the latest.
    constexpr size_t kMaxQueued = 1024;
    // At 1024 waiting events the oldest 512 go, leaving 513 after the push. The pressed set is
    // updated before this, so pointerCount stays right when events are dropped.
    if (s.queue.size() >= kMaxQueued) s.queue.erase(s.queue.begin(), s.queue.begin() + kMaxQueued / 2);
    s.queue.push_back(event);
}

std::vector<PointerEvent> Input::TakePointerEvents() {
    std::vector<PointerEvent> out;
    // The swap hands over the events in order and leaves the queue empty, so each is delivered
    // once.
    out.swap(state().queue);
    return out;
}

int Input::pointerCount() { return static_cast<int>(state().down.size()); }

// Stick positions, overrides and pointers keep their values here, unlike in Reset.
void Input::ReleaseKeysAndButtons() {
    state().keys.fill(false);
    state().buttons.fill(false);
}

// Leaves reportedUnknown alone, so names already logged are not logged again afterwards.
void Input::Reset() {
    auto& s = state();
    s.keys.fill(false);
    s.axes.fill(0.0f);
    s.buttons.fill(false);
    s.overrides.clear();
    s.queue.clear();
    s.down.clear();
    s.touchInUse = false;
}

}  // namespace engine
