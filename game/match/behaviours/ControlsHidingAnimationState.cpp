/*
 * Ties the visibility of the on-screen controls to an animation state: entering hides them,
 * leaving shows them again.
 */
#include "game/match/behaviours/ControlsHidingAnimationState.h"

#include "game/base/vocabulary/IGameSettings.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"
#include "game/match/director/GameManager.h"

namespace {
// Looked up at each call rather than stored; null while the director, its settings or the controls
// are missing, and then nothing happens.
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
