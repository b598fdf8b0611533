/*
 * Translates game state into animator parameters. The ball arrives through onBallInstantiated
 * while the component is enabled. Ready_Anim compares the ball's bounce target with the
 * character's facing, sets one ready stance and remembers the matching hit trigger, which HitBall
 * fires later. After a short delay OnReset then lowers the stance again.
 */
#include "game/gameplay/players/animation/PlayerAnimation.h"

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"

void PlayerAnimation::Awake() {
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
}

void PlayerAnimation::OnEnable() { EventManager::onBallInstantiated.Add(this, &PlayerAnimation::SetBallReference); }

void PlayerAnimation::OnDisable() { EventManager::onBallInstantiated.Remove(this, &PlayerAnimation::SetBallReference); }

void PlayerAnimation::SetBallReference(IBall* ball) { Ball_Ref = ball; }

void PlayerAnimation::OnReset() {
    if (!animator) return;
    animator->SetBool(ConstantKeys::PLAYER_ANIM_READY_RIGHT_ANIM, false);
    animator->SetBool(ConstantKeys::PLAYER_ANIM_READY_LEFT_ANIM, false);
    animator->ResetTrigger(ConstantKeys::PLAYER_ANIM_HIT_LEFT_BALL);
    animator->ResetTrigger(ConstantKeys::PLAYER_ANIM_HIT_RIGHT_BALL);
}

void PlayerAnimation::Movement_Anim(float horizontal, float vertical) {
    if (!animator) return;
    animator->SetFloat(ConstantKeys::PLAYER_ANIM_RIGHT_LEFT, horizontal);
    animator->SetFloat(ConstantKeys::PLAYER_ANIM_FORWARD_BACKWARD, vertical);
}

void PlayerAnimation::Ready_Anim(bool) {
    if (!Ball_Ref || !Ball_Ref->GetIsPlaying() || !animator) return;
    glm::vec3 f = transform().forward();
    glm::vec3 offset = Ball_Ref->GetBallBounceTarget() - transform().position();
    float distance = glm::length(offset);
    // A target right under the character has no direction; zero avoids the division and leaves the
    // stance as it was.
    glm::vec3 d = distance > 1e-5f ? offset / distance : glm::vec3(0.0f);
    // This is the y part of the cross product of facing and direction, and its sign picks the
    // side. Facing +z with d.x = 0.6 gives s = 0.6, the right side; a ball straight ahead gives 0
    // and changes nothing.
    float s = f.z * d.x - f.x * d.z;
    if (s > 0.0f) {
        animator->SetBool(ConstantKeys::PLAYER_ANIM_READY_RIGHT_ANIM, true);
        animator->SetBool(ConstantKeys::PLAYER_ANIM_READY_LEFT_ANIM, false);
        tempHitTriggerHolder = ConstantKeys::PLAYER_ANIM_HIT_RIGHT_BALL;
    } else if (s < 0.0f) {
        animator->SetBool(ConstantKeys::PLAYER_ANIM_READY_RIGHT_ANIM, false);
        animator->SetBool(ConstantKeys::PLAYER_ANIM_READY_LEFT_ANIM, true);
        tempHitTriggerHolder = ConstantKeys::PLAYER_ANIM_HIT_LEFT_BALL;
    }
}

void PlayerAnimation::HitBall() {
    // The name is empty until Ready_Anim has picked a side, so an earlier hit plays no strike. It
    // is kept afterwards, so a hit without a new ready stance repeats the last side.
    if (animator && !tempHitTriggerHolder.empty()) animator->SetTrigger(tempHitTriggerHolder);
    StartTask(ResetAfterHit());
}

engine::Task PlayerAnimation::ResetAfterHit() {
    // The wait gives the animator time to use the hit trigger before OnReset clears it.
    co_await engine::WaitForSeconds{HitResetDelay};
    OnReset();
}

void PlayerAnimation::ServeBall_Anim() {
    if (animator) animator->SetTrigger(ConstantKeys::PLAYER_ANIM_SERVE);
}

void PlayerAnimation::TriggerCelebration() {
    if (animator) animator->SetTrigger(ConstantKeys::PLAYER_ANIM_CELEBRATION);
}

void PlayerAnimation::TriggerDisappointment() {
    if (animator) animator->SetTrigger(ConstantKeys::PLAYER_ANIM_DISAPPOINTMENT);
}
