/*
 * Connects two sticks to one controller: Initialize finds the sticks and ties the aim stick's
 * release to the shot call, then Update polls both each frame. Update does nothing until there is
 * a controller that is initialized and has an aim.
 */
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"

#include "engine/core/GameObject.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/gameplay/players/animation/IPlayerAnimation.h"
#include "game/gameplay/players/input/IPlayerJoystickButtonInputs.h"
#include "game/gameplay/players/input/IPlayerJoystickMovement.h"

void PlayerDoubleJoystickInput::Initialize(IPlayerController* controller) {
    playerController = controller;
    playerJoystickMovement = GetComponentInChildren<IPlayerJoystickMovement>(true);
    playerJoystickButtonInputs = GetComponentInChildren<IPlayerJoystickButtonInputs>(true);
    precisionJoystickMovement = nullptr;
    if (playerJoystickButtonInputs && playerJoystickButtonInputs->GetCurrentObject()) {
        // Searched from the object that carries the buttons, since a search from the root would
        // give the movement stick again. FloatingJoystick has both interfaces, so it can be found
        // this way.
        precisionJoystickMovement =
            playerJoystickButtonInputs->GetCurrentObject()->gameObject().GetComponentInChildren<IPlayerJoystickMovement>(true);
    }
    if (!precisionJoystickMovement) return;
    precisionJoystickMovement->SetOnPointerDown([] {});
    // The controller is read when the finger lifts, so the callback follows a later change of
    // playerController.
    precisionJoystickMovement->SetOnPointerUp([this] {
        if (playerController) playerController->ShotForDoubleJoystick_Call();
    });
}

void PlayerDoubleJoystickInput::Update() {
    if (!playerController || !playerController->IsInitialized() || !playerController->MyAimPrecision()) return;
    if (playerJoystickMovement) {
        _horizontal = playerJoystickMovement->Horizontal();
        _vertical = playerJoystickMovement->Vertical();
    }
    // Zero input is passed on too, so the controller and the animation learn that the stick was
    // let go.
    playerController->MoveFromDoubleJoystickController(_horizontal, _vertical);
    if (IPlayerAnimation* animation = playerController->MyAnimationController()) animation->Movement_Anim(_horizontal, _vertical);
    if (precisionJoystickMovement) {
        playerController->MyAimPrecision()->Move(precisionJoystickMovement->Horizontal(),
                                                 precisionJoystickMovement->Vertical());
    }
}

void PlayerDoubleJoystickInput::Show() { gameObject().SetActive(true); }

void PlayerDoubleJoystickInput::Hide() { gameObject().SetActive(false); }
