/*
 * Turns key and gamepad state into pointer presses on the two on-screen sticks each frame, so the
 * controls receive it the same way as touch. Movement is held while there is a direction and let
 * go at zero. The aim stick instead stays pressed until a release key goes down, because letting
 * go of it is what serves or shoots.
 */
#include "game/gameplay/players/input/KeyboardTwoStickInput.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "game/gameplay/players/input/IPlayerJoystickMovement.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Opposite keys held together cancel to 0.
float Axis(KeyCode negative, KeyCode positive) {
    return (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
}

// Caps the length and keeps the direction: (1, 1) becomes about (0.71, 0.71), while (0.3, 0)
// passes unchanged. A zero vector never reaches the division.
glm::vec2 AtMostOne(glm::vec2 v) {
    float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

}  // namespace

engine::ui::Joystick* KeyboardTwoStickInput::StickCast::Of(IPlayerJoystickMovement* stick) {
    // The controls keep their sticks for the whole match: cast again only when one changes.
    if (stick != from) {
        from = stick;
        to = dynamic_cast<engine::ui::Joystick*>(stick);
    }
    return to;
}

void KeyboardTwoStickInput::Awake() {
    if (!controls) controls = GetComponent<PlayerDoubleJoystickInput>();
}

void KeyboardTwoStickInput::Update() {
    if (!controls) return;
    glm::vec2 arrows(Axis(KeyCode::LeftArrow, KeyCode::RightArrow), Axis(KeyCode::DownArrow, KeyCode::UpArrow));
    glm::vec2 rightStick(Input::GetGamepadAxis(engine::GamepadAxis::RightX), Input::GetGamepadAxis(engine::GamepadAxis::RightY));
    // The raw axes mix the arrows in; while they aim, only W A S D move.
    glm::vec2 move = arrows != glm::vec2(0.0f)
                         ? glm::vec2(Axis(KeyCode::A, KeyCode::D), Axis(KeyCode::S, KeyCode::W))
                         : glm::vec2(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"));
    engine::ui::Joystick* movementStick = movementCast_.Of(controls->playerJoystickMovement);
    if (move != glm::vec2(0.0f)) movement_.Hold(movementStick, AtMostOne(move));
    else movement_.Release(movementStick);

    engine::ui::Joystick* aimStick = aimCast_.Of(controls->precisionJoystickMovement);
    bool releaseDown = Input::GetKey(KeyCode::Space) || Input::GetAxisRaw("Submit") != 0.0f;
    // The arrows aim on a keyboard, the right stick on a gamepad.
    glm::vec2 aim = arrows != glm::vec2(0.0f) ? arrows : rightStick;
    // Acts on the frame the key goes down, so keeping it down gives one release. While the aim is
    // held, a zero direction centres the stick rather than letting it go.
    if (releaseDown && !releaseWasDown_) aim_.Release(aimStick, true);
    else if (aim != glm::vec2(0.0f) || aim_.held()) aim_.Hold(aimStick, AtMostOne(aim));
    releaseWasDown_ = releaseDown;
}

void KeyboardTwoStickInput::OnDisable() {
    if (!controls) return;
    movement_.Release(movementCast_.Of(controls->playerJoystickMovement));
    // An aim still held is let go without needing the stick.
    aim_.Release(nullptr);
}
