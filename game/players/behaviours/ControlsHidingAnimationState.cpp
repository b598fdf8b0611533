/*
 * Hides the local joystick controls when an animation state is entered and shows them again on
 * exit. The controls are looked up afresh each time, and without a director, settings or controls
 * nothing happens.
 */
#include "game/players/behaviours/ControlsHidingAnimationState.h"

#include "game/match/GameManager.h"
#include "game/match/IGameSettings.h"
#include "game/players/input/PlayerDoubleJoystickInput.h"

namespace {
PlayerDoubleJoystickInput* LocalControls() {
    GameManager* director = GameManager::instance;
    return director && director->gameSettings ? director->gameSettings->GetJoystickMovementController() : nullptr;
}
}  // namespace

void ControlsHidingAnimationState::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
    if (auto* controls = LocalControls()) controls->Hide();
}

void ControlsHidingAnimationState::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) {
    if (auto* controls = LocalControls()) controls->Show();
}
