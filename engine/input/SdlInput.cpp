/*
 * Each SDL event given to Handle is translated by the mapping helpers into calls on Input's
 * setters or its pointer queue, and events without a mapping are dropped. Pointer positions from
 * mouse and fingers both end up as pixels from the bottom left, worked out with the size Screen
 * holds at that moment, so Screen has to be current before they arrive. Opened controllers are
 * kept in one shared map, filled and emptied as devices come and go; CloseControllers releases the
 * rest.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

// Keyed by joystick instance id. Each entry owns an opened controller, which is closed just before
// it leaves the map.
std::map<SDL_JoystickID, SDL_GameController*>& controllers() {
    static std::map<SDL_JoystickID, SDL_GameController*> c;
    return c;
}

// Matches the key symbol, which follows the keyboard layout, so A, D, W and S go by letter and not
// by position on the board.
std::optional<KeyCode> KeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_a: return KeyCode::A;
        case SDLK_d: return KeyCode::D;
        case SDLK_w: return KeyCode::W;
        case SDLK_s: return KeyCode::S;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        default: return std::nullopt;
    }
}

std::optional<GamepadButton> ButtonFor(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        default: return std::nullopt;
    }
}

// Window coordinates (origin top left) to screen pixels (origin bottom left).
glm::vec2 ToScreen(float x, float y, glm::vec2 pixelsPerPoint) {
    // With a height of 1080 and a scale of 2, a window y of 100 becomes 1080 - 200 = 880.
    return {x * pixelsPerPoint.x, static_cast<float>(Screen::height()) - y * pixelsPerPoint.y};
}

// Fingers get ids from 0 up; the mouse is PointerEvent::kMouse.
int FingerId(SDL_FingerID finger) { return static_cast<int>(finger & 0x7fffffff); }

}  // namespace

void SdlInput::Handle(const SDL_Event& event, glm::vec2 pixelsPerPoint) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (auto key = KeyFor(event.key.keysym.sym)) {
                Input::SetKey(*key, event.type == SDL_KEYDOWN);
                // Only the press of a mapped key ends touch play; a release or an unmapped key
                // leaves the flag alone.
                if (event.type == SDL_KEYDOWN) Input::SetTouchInUse(false);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id. They are dropped because the
            // finger cases below already deliver them, and one touch would otherwise count as two
            // pointers.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            Input::PushPointer({PointerEvent::kMouse, event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), pixelsPerPoint)});
            break;
        case SDL_MOUSEMOTION:
            // The state is a mask of held buttons, so hovering without the left button queues
            // nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) break;
            Input::PushPointer({PointerEvent::kMouse, PointerPhase::Move,
                                ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), pixelsPerPoint)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.type == SDL_FINGERDOWN) Input::SetTouchInUse(true);
            PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
            // SDL gives finger positions as fractions of the window, so they scale by the screen
            // size and not by pixelsPerPoint. A y of 0.25 on a height of 1080 becomes 0.75 * 1080
            // = 810.
            glm::vec2 position(event.tfinger.x * static_cast<float>(Screen::width()),
                               (1.0f - event.tfinger.y) * static_cast<float>(Screen::height()));
            // FingerId keeps the low 31 bits, so a finger's id is never negative and cannot equal
            // kMouse.
            Input::PushPointer({FingerId(event.tfinger.fingerId), phase, position});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event the field is a device index, while later events carry the instance
            // id, so the map key is asked from the opened joystick.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                controllers()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers().find(event.cdevice.which); it != controllers().end()) {
                SDL_GameControllerClose(it->second);
                controllers().erase(it);
                // A removed pad sends no more motion events, so the last stick position would
                // otherwise stay in force.
                Input::SetGamepadAxis(GamepadAxis::LeftX, 0.0f);
                Input::SetGamepadAxis(GamepadAxis::LeftY, 0.0f);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            float value = static_cast<float>(event.caxis.value) / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Input::SetGamepadAxis(GamepadAxis::LeftX, value);
            // SDL's stick y grows downwards and GamepadAxis has y up: a raw -32767, fully up,
            // becomes 1.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Input::SetGamepadAxis(GamepadAxis::LeftY, -value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) Input::SetGamepadAxis(GamepadAxis::RightX, value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) Input::SetGamepadAxis(GamepadAxis::RightY, -value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto button = ButtonFor(event.cbutton.button)) Input::SetGamepadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

void SdlInput::CloseControllers() {
    for (auto& [id, pad] : controllers()) SDL_GameControllerClose(pad);
    controllers().clear();
}

}  // namespace engine
