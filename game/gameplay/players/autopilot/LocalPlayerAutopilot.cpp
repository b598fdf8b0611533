/*
 * Plays the local character by holding and releasing its two joysticks, so its moves take the same
 * path as a person's. Each Update settles on one case in this order: serve, ball out of play, own
 * team hit last, or meet the ball. A hit by the other team rolls the errors for that ball, and
 * MeetTheBall uses them until the next such hit. One aiming gesture spans several frames, tracked
 * by a flag and a timer, and a second flag limits each incoming ball to one shot.
 */
#include "game/gameplay/players/autopilot/LocalPlayerAutopilot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Joystick.h"
#include "game/base/vocabulary/BallApproach.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/players/input/IPlayerJoystickMovement.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"

namespace {
// Null when the control is missing or is not an engine joystick; callers pass that null on to Hold
// and Release.
engine::ui::Joystick* Stick(IPlayerJoystickMovement* stick) { return dynamic_cast<engine::ui::Joystick*>(stick); }
}  // namespace

void LocalPlayerAutopilot::Awake() {
    if (!controls) controls = GetComponent<PlayerDoubleJoystickInput>();
}

void LocalPlayerAutopilot::OnEnable() {
    EventManager::onBallInstantiated.Add(this, &LocalPlayerAutopilot::SetBallReference);
    EventManager::ballHitByTeam.Add(this, &LocalPlayerAutopilot::OnBallHit);
    EventManager::resetPlayer.Add(this, &LocalPlayerAutopilot::OnReset);
}

void LocalPlayerAutopilot::OnDisable() {
    EventManager::onBallInstantiated.Remove(this, &LocalPlayerAutopilot::SetBallReference);
    EventManager::ballHitByTeam.Remove(this, &LocalPlayerAutopilot::OnBallHit);
    EventManager::resetPlayer.Remove(this, &LocalPlayerAutopilot::OnReset);
    StopWalking();
    aim_.Release(nullptr);
    // With the flag down, the first aim after enabling again starts a fresh hold instead of
    // continuing an old one.
    aiming_ = false;
}

void LocalPlayerAutopilot::SetBallReference(IBall* ball) { Ball_Ref = ball; }

void LocalPlayerAutopilot::OnBallHit(TeamType team) {
    // Any hit opens the way for a new shot, but only a hit by the other team rolls new errors.
    shotRequested_ = false;
    IPlayerController* player = controls ? controls->playerController : nullptr;
    if (player && team != player->MyTeamType()) SizeUpIncomingBall();
}

void LocalPlayerAutopilot::SizeUpIncomingBall() {
    // Skill 1 gives no error and skill 0 the full one. At 0.75 lack is 0.25, so the reaction takes
    // 0.125 to 0.375 of maxReactionSeconds.
    const float lack = 1.0f - glm::clamp(skill, 0.0f, 1.0f);
    reactionLeft_ = lack * maxReactionSeconds * engine::Random::Range(0.5f, 1.5f);
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    // The square root spreads the points evenly over the disc: a draw of 0.25 gives half the
    // radius, and that inner circle holds a quarter of the area. Without it they would crowd the
    // centre.
    const float radius = lack * maxPositionError * std::sqrt(engine::Random::Range(0.0f, 1.0f));
    spotError_ = glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
    // A positive error raises the time limit that MeetTheBall compares with, so aiming starts
    // early; a negative one makes it late.
    timingError_ = lack * maxTimingError * engine::Random::Range(-1.0f, 1.0f);
}

// An aim in progress is not dropped here; Update lets go of the stick once it sees the ball out of
// play.
void LocalPlayerAutopilot::OnReset() {
    shotRequested_ = false;
    serveWait_ = 0.0f;
}

void LocalPlayerAutopilot::Update() {
    IPlayerController* player = controls ? controls->playerController : nullptr;
    if (!player || !player->IsInitialized() || !Ball_Ref) return;
    const float dt = engine::Time::deltaTime();
    // The server serves whatever the ball says: before the first serve of a match the
    // waiting ball still counts as in play.
    if (player->IsServing()) {
        StopWalking();
        Serve(*player, dt);
        return;
    }
    serveWait_ = 0.0f;
    if (!Ball_Ref->GetIsPlaying()) {
        StopWalking();
        if (aiming_) {  // the rally ended mid-aim: let go, as a hand would
            aim_.Release(controls ? Stick(controls->precisionJoystickMovement) : nullptr);
            aiming_ = false;
        }
        return;
    }
    if (Ball_Ref->IsHitByPlayer(player->MyTeamType())) {
        StopWalking();
        return;
    }
    MeetTheBall(*player, dt);
}

void LocalPlayerAutopilot::Serve(IPlayerController& player, float dt) {
    serveWait_ += dt;
    if (serveWait_ < serveDelay) return;
    // Drawn only when no gesture is running, so the direction stays the same for the whole hold.
    if (!aiming_) {
        serveAim_ = {engine::Random::Range(serveAcrossMin, serveAcrossMax),
                     engine::Random::Range(-serveDepthSpread, serveDepthSpread)};
    }
    // If the player is still serving after the release, the wait starts over and another serve
    // follows after serveDelay.
    if (AimAndLetGo(ServeAim(player), dt)) serveWait_ = 0.0f;
}

// Across the court: the reticle goes to the far side of the centre line from the server.
glm::vec2 LocalPlayerAutopilot::ServeAim(const IPlayerController& player) const {
    engine::Transform* centre = EventManager::GetCourtCenterPoint();
    // A Team_A server at x = 2 with the centre at 0 has side 2 and across -1; with serveAim_.x at
    // 0.5 the stick gets -0.5, and a Team_B server there gets 0.5. Without a centre point, or
    // exactly on it, the aim goes straight.
    float side = centre ? player.GetPosition().x - centre->position().x : 0.0f;
    float across = side > 0.0f ? -1.0f : side < 0.0f ? 1.0f : 0.0f;
    across *= serveAim_.x;
    // The reticle mirrors Team B's stick.
    return {player.MyTeamType() == TeamType::Team_B ? -across : across, serveAim_.y};
}

void LocalPlayerAutopilot::MeetTheBall(IPlayerController& player, float dt) {
    if (skill <= 0.0f) {  // no footwork and no timing: swings the moment the ball comes
        StopWalking();
        if (!shotRequested_ && AimAndLetGo(aimDirection_, dt)) shotRequested_ = true;
        return;
    }
    if (reactionLeft_ > 0.0f) {
        reactionLeft_ -= dt;
        StopWalking();
        return;
    }
    const glm::vec3 position = player.GetPosition();
    const glm::vec3 landing = Ball_Ref->GetBallBounceTarget();
    glm::vec3 forward = player.GetTransform()->forward();
    forward.y = 0.0f;
    // Normalising a zero vector would spread invalid numbers into the goal, so a facing with no
    // horizontal part falls back to +z.
    forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
    // The character stops short of the landing point on the side it faces away from, so the ball
    // comes down in front of it. With the landing at z = 5, facing +z and a distance of 1, the
    // goal is z = 4 before the error.
    const glm::vec3 goal = landing - forward * goalBehindLanding + spotError_;
    glm::vec3 toGoal = goal - position;
    toGoal.y = 0.0f;
    // Under restricted movement, being close enough in x also counts as arrived, whatever depth is
    // left.
    bool arrived = glm::length(toGoal) <= stopDistance ||
                   (player.IsRestrictMovement() && glm::abs(position.x - (landing.x + spotError_.x)) < stopDistanceIn_X);
    if (!arrived) {
        Walk(player, glm::normalize(toGoal));
        return;
    }
    StopWalking();
    // OnBallHit or OnReset has to clear this before the character swings again.
    if (shotRequested_) return;
    // The stick is held for aimSeconds before it is let go, so aiming starts that much earlier.
    if (swingLeadSeconds > 0.0f && !aiming_ &&
        SecondsUntilBallWithin(*Ball_Ref, player.GetPosition(), swingReach) > swingLeadSeconds + timingError_ + aimSeconds)
        return;
    if (!aiming_) {
        aimDirection_ = {engine::Random::Range(-returnAimSpread, returnAimSpread),
                         engine::Random::Range(-returnAimSpread, returnAimSpread)};
    }
    if (AimAndLetGo(aimDirection_, dt)) shotRequested_ = true;
}

// Meant to be called once a frame until it returns true. The first call only starts the hold;
// later ones add dt. With aimSeconds at 0.25 and frames of 0.125, the third call lets go. Even a
// zero aimSeconds holds the stick for one call.
bool LocalPlayerAutopilot::AimAndLetGo(glm::vec2 direction, float dt) {
    engine::ui::Joystick* stick = controls ? Stick(controls->precisionJoystickMovement) : nullptr;
    if (!aiming_) {
        aiming_ = true;
        aimElapsed_ = 0.0f;
        aim_.Hold(stick, direction);
        return false;
    }
    aimElapsed_ += dt;
    if (aimElapsed_ < aimSeconds) {
        aim_.Hold(stick, direction);
        return false;
    }
    aim_.Release(stick, true);
    aiming_ = false;
    return true;
}

void LocalPlayerAutopilot::Walk(IPlayerController& player, glm::vec3 worldDirection) {
    // The controls move the character in its own frame.
    glm::vec3 local = glm::inverse(player.GetRotation()) * worldDirection;
    // Local x drives the stick sideways and local z forwards: a character turned 180 degrees about
    // y and heading for world -z gets {0, 1}.
    movement_.Hold(controls ? Stick(controls->playerJoystickMovement) : nullptr, {local.x, local.z});
}

void LocalPlayerAutopilot::StopWalking() {
    movement_.Release(controls ? Stick(controls->playerJoystickMovement) : nullptr);
}
