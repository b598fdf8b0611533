/*
 * Reads the raw axes each frame and passes movement to the controller found on the same object.
 */
#include "game/gameplay/players/input/PlayerKeyboardInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/base/vocabulary/IPlayerController.h"

void PlayerKeyboardInput::Start() { playerController = GetComponent<IPlayerController>(); }

void PlayerKeyboardInput::Update() {
    _horizontal = engine::Input::GetAxisRaw("Horizontal");
    _vertical = engine::Input::GetAxisRaw("Vertical");
    // Frames with both axes at zero send no call.
    if ((_horizontal != 0.0f || _vertical != 0.0f) && playerController) {
        playerController->MoveFromSingleJoystickController(_horizontal, _vertical);
    }
}
