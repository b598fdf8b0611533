/*
 * Times the serve by the progress of its animation: entering finds the server's controller and
 * arms the strike, and the updates then free the ball and serve.
 */
#include "game/match/behaviours/ServeAnimationState.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/match/director/GameManager.h"

void ServeAnimationState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
    playerController = animator.gameObject().GetComponentInParent<IPlayerController>();
    canEventTriggered = true;
}

void ServeAnimationState::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& state) {
    // Release comes before the strike even when one update jumps from 0.08 to 0.2 and passes both
    // times: the ball is unparented first, then served.
    if (state.normalizedTime > ReleaseTime) {
        GameManager* director = GameManager::instance;
        IBall* ball = director && director->gameSettings ? director->gameSettings->GetBall_Ref() : nullptr;
        if (ball) ball->SetParentNull();
    }
    if (state.normalizedTime > StrikeTime && canEventTriggered) {
        // Cleared before the call, so later updates past 0.15 do not serve again; the next entry
        // rearms it.
        canEventTriggered = false;
        if (playerController) playerController->ServeBall();
    }
}
