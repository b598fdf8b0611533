/*
 * Binds the serve and shot buttons to the controller once in Start, then polls the stick each
 * frame and passes on its direction when it is not zero.
 */
#include "game/gameplay/players/input/PlayerSingleJoystickInput.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/players/input/IPlayerJoystickButtonInputs.h"
#include "game/gameplay/players/input/IPlayerJoystickMovement.h"

void PlayerSingleJoystickInput::Start() {
    playerController = GetComponent<IPlayerController>();
    joystickMovement = GetComponentInChildren<IPlayerJoystickMovement>(true);
    joystickButtonInput = GetComponentInChildren<IPlayerJoystickButtonInputs>(true);
    // The stick is looked up before this return, so a control set without buttons still moves the
    // character.
    if (!joystickButtonInput) return;
    if (auto* serve = joystickButtonInput->GetServiceButton()) {
        // The controller is tested at each click; while it is null the button does nothing.
        serve->onClick.AddListener([this] {
            if (playerController) playerController->ServeBall_Anim_Call();
        });
    }
    if (auto* shot = joystickButtonInput->GetShotButton()) {
        shot->onClick.AddListener([this] {
            if (playerController) playerController->ShotBall();
        });
    }
}

void PlayerSingleJoystickInput::Update() {
    if (!joystickMovement) return;
    _horizontal = joystickMovement->Horizontal();
    _vertical = joystickMovement->Vertical();
    if ((_horizontal != 0.0f || _vertical != 0.0f) && playerController) {
        playerController->MoveFromSingleJoystickController(_horizontal, _vertical);
    }
}
