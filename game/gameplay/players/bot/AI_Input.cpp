/*
 * Turns the ball's state into one decision per physics step for a bot: wait for a ball, serve,
 * walk back to its centre spot, or go and meet the incoming ball. The ball arrives through the
 * onBallInstantiated event, and FixedUpdate hands over to Decide, which acts through
 * IPlayerController and its reticle. Where a step both aims and shoots, the reticle is moved
 * first, because PlayerController locks it as soon as the shot is accepted.
 */
#include "game/gameplay/players/bot/AI_Input.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/BallApproach.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/gameplay/players/animation/IPlayerAnimation.h"

namespace {
glm::vec3 UnitOrZero(const glm::vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}
}  // namespace

void AI_Input::Start() {
    playerController = GetComponent<IPlayerController>();
    playerAnimation = GetComponent<IPlayerAnimation>();
    centerPointer = EventManager::GetCourtCenterPoint();
}

void AI_Input::OnEnable() { EventManager::onBallInstantiated.Add(this, &AI_Input::SetBallReference); }

void AI_Input::OnDisable() { EventManager::onBallInstantiated.Remove(this, &AI_Input::SetBallReference); }

void AI_Input::SetBallReference(IBall* ball) {
    Ball_Ref = ball;
    waitedForBall_ = 0.0f;
    missingBallReported_ = false;
}

void AI_Input::WaitForBall() {
    waitedForBall_ += engine::Time::fixedDeltaTime();
    // The flag limits this to one error per wait; SetBallReference clears it together with the
    // timer.
    if (missingBallReported_ || waitedForBall_ < BallWaitBeforeError) return;
    missingBallReported_ = true;
    engine::Log::Error("ball reference is not set");
}

int AI_Input::CheckPlayerPosition() const {
    if (!centerPointer || !playerController) return 0;
    glm::vec3 f = centerPointer->forward();
    glm::vec3 d = playerController->GetPosition() - centerPointer->position();
    // With a level marker this is the sideways offset with its sign turned: for forward (0, 0, 1)
    // and a player 2 units towards +x, s is -2 and the result is +1.
    float s = f.x * d.z + f.y * d.y - f.z * d.x;
    return s > 0.0f ? -1 : s < 0.0f ? 1 : 0;
}

bool AI_Input::IsServeCooldDownTimeOver() {
    currentCoolDownTime += engine::Time::fixedDeltaTime();
    return currentCoolDownTime >= maxServingCoolDownTime;
}

void AI_Input::FixedUpdate() { Decide(); }

void AI_Input::Decide() {
    if (!Ball_Ref) {
        WaitForBall();
        return;
    }
    if (!playerController) return;
    IAimPrecision* aim = playerController->MyAimPrecision();
    const glm::vec3 position = playerController->GetPosition();

    if (!Ball_Ref->GetIsPlaying()) {
        if (playerController->IsServing()) {
            if (IsServeCooldDownTimeOver()) {
                if (aim) aim->Move(static_cast<float>(CheckPlayerPosition()), 0.0f);
                // Time adds up only while serving, so clearing it here makes the next serve wait
                // the full maxServingCoolDownTime again.
                currentCoolDownTime = 0.0f;
                playerController->ShotForDoubleJoystick_Call();
            }
            return;
        }
        if (!playerCenterPosition) return;
        glm::vec3 c = playerCenterPosition->position() - position;
        if (glm::length(c) <= stopDistance) return;
        glm::vec3 n = UnitOrZero(c);
        // The controller moves along the character's own axes and the bot faces the world's -z, so
        // a world direction has to be negated on both axes.
        playerController->MoveFromDoubleJoystickController(-n.x, -n.z);
        return;
    }

    if (Ball_Ref->IsHitByPlayer(playerController->MyTeamType())) return;

    const glm::vec3 landing = Ball_Ref->GetBallBounceTarget();
    const glm::vec3 goal = landing + glm::vec3(0.0f, 0.0f, GoalBehindLanding);
    // Points from the goal to the bot, already the reverse of the way to walk, so n goes to the
    // controller without a change of sign.
    const glm::vec3 o = position - goal;
    const float distance = glm::length(o);
    if (distance > stopDistance) {
        glm::vec3 n = UnitOrZero(o);
        // While movement is restricted the controller drops the depth axis, so the goal itself may
        // stay out of reach. Being within stopDistanceIn_X sideways of the landing point then
        // counts as in place.
        if (playerController->IsRestrictMovement() && glm::abs(position.x - landing.x) < stopDistanceIn_X) {
            SwingAndStand(aim, static_cast<float>(CheckPlayerPosition()) * 0.5f, 0.0f);
        } else {
            playerController->MoveFromDoubleJoystickController(n.x, n.z);
            if (playerAnimation) playerAnimation->Movement_Anim(n.x, n.z);
        }
        return;
    }
    float r1 = engine::Random::Range(-10.0f, 10.0f);
    float r2 = engine::Random::Range(-10.0f, 10.0f);
    SwingAndStand(aim, r1 / 10.0f, r2 / 10.0f);
}

void AI_Input::SwingAndStand(IAimPrecision* aim, float h, float v) {
    // Waiting in place for a ball still far away: the swing comes when it is near.
    if (BallIsInReach()) {
        if (aim) aim->Move(h, v);
        playerController->ShotBall();
    }
    playerController->MoveFromDoubleJoystickController(0.0f, 0.0f);
    if (playerAnimation) playerAnimation->Movement_Anim(0.0f, 0.0f);
}

// Needs a non-null Ball_Ref, which Decide has checked. With a lead of 0.3, a ball 0.5 s away from
// swingReach keeps the bot waiting and one 0.3 s away lets it swing.
bool AI_Input::BallIsInReach() const {
    return swingLeadSeconds <= 0.0f ||
           SecondsUntilBallWithin(*Ball_Ref, playerController->GetPosition(), swingReach) <= swingLeadSeconds;
}
