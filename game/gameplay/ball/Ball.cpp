/*
 * Turns each shot into a launch velocity, predicts where the ball will land, and judges rally
 * endings from the tags of what it touches. A shot records the hitter, sets the body's velocity,
 * stores the predicted landing point and clears the bounce count; from then on physics moves the
 * ball. Contacts come back through TriggerEnter and CollisionEnter, which act only while the
 * playing flag is set and clear it before announcing the end through EventManager. Around a serve,
 * SetBallParent and SetParentNull must be paired, since one switches off the physics and collider
 * that the other restores.
 */
#include "game/gameplay/ball/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/ball/BallFlight.h"
#include "game/gameplay/rules/GameEngine.h"

namespace {
const char* TeamName(TeamType team) { return team == TeamType::Team_A ? "Team_A" : "Team_B"; }
}  // namespace

void Ball::Awake() {
    if (!rigidBody) rigidBody = GetComponent<engine::Rigidbody>();
    if (!sphereCollider) sphereCollider = GetComponent<engine::SphereCollider>();
    if (!debugLogMessages) debugLogMessages = GetComponent<DebugLogMessages>();
}

void Ball::Start() { InitializeBall(); }

// Leaves the bounce count, playing flag, last hitter and parent as they were; a caller starting a
// new rally has to set those itself.
void Ball::InitializeBall() {
    if (rigidBody) {
        rigidBody->SetIsKinematic(true);
        rigidBody->SetVelocity(glm::vec3(0.0f));
    }
    transform().SetPosition(initialPosition);
    if (rigidBody) rigidBody->SetIsKinematic(false);
    EventManager::onBallInstantiated.Raise(this);
}

void Ball::SetBallParent() {
    // The scene's rules engine knows who serves next.
    const GameEngine* rules = engine::FindObjectOfType<GameEngine>(true);
    IPlayerController* server = rules ? rules->ServingPlayer_Ref() : nullptr;
    engine::Transform* holder = server ? server->GetBallHoldingPoint() : nullptr;
    // Bails out before anything is changed, so without a holder the ball keeps its parent, physics
    // and collider state.
    if (!holder) {
        engine::Log::Error("SetBallParent: no serving player to hold the ball");
        return;
    }
    if (rigidBody) rigidBody->SetIsKinematic(true);
    if (sphereCollider) sphereCollider->SetEnabled(false);
    gameObject().SetActive(false);
    transform().SetParent(holder, true);
    transform().SetPosition(holder->position());
    gameObject().SetActive(true);
}

void Ball::SetParentNull() {
    if (rigidBody) rigidBody->SetIsKinematic(false);
    // A ball without a parent skips this step, so the call also works on one that is not held.
    if (transform().parent()) transform().SetParent(nullptr, true);
    if (sphereCollider) sphereCollider->SetEnabled(true);
}

void Ball::SetVelocity(const glm::vec3& velocity) {
    if (rigidBody) rigidBody->SetVelocity(velocity);
}

glm::vec3 Ball::GetVelocity() const { return rigidBody ? rigidBody->velocity() : glm::vec3(0.0f); }

void Ball::SetPosition(const glm::vec3& position) {
    gameObject().SetActive(false);
    transform().SetPosition(position);
    gameObject().SetActive(true);
}

glm::vec3 Ball::GetPosition() const { return transform().position(); }

void Ball::SetIsPlaying(bool isPlaying) { playing = isPlaying; }
bool Ball::GetIsPlaying() const { return playing; }

void Ball::SetBallBounceTarget(const glm::vec3& point) { BallBounceTarget = point; }
glm::vec3 Ball::GetBallBounceTarget() const { return BallBounceTarget; }

void Ball::SetHitByPlayer(TeamType team) {
    // Stored before the event is raised, so handlers that ask the ball for its last hitter get the
    // new team.
    lastTeamWhoHitTheBall = team;
    EventManager::ballHitByTeam.Raise(team);
}

TeamType Ball::GetHitByPlayer() const { return lastTeamWhoHitTheBall; }
bool Ball::IsHitByPlayer(TeamType team) const { return lastTeamWhoHitTheBall == team; }

void Ball::TriggerEnter(const std::string& tag) {
    if (!playing || tag != ConstantKeys::BALL_OUT_TAG) return;
    // Cleared first, so handlers see a dead ball and a further contact cannot end the same rally
    // twice.
    playing = false;
    // A ball that has bounced since the last shot counts as missed; one that reaches the out area
    // with a count of 0 was hit out.
    if (bounceCount != 0) {
        EventManager::onBallMissed.Raise(lastTeamWhoHitTheBall);
        LogLine(std::string("On ball missed lastTeamWhoHitTheBall: ") + TeamName(lastTeamWhoHitTheBall));
    } else {
        EventManager::onBallOutSide.Raise(lastTeamWhoHitTheBall);
        LogLine(std::string("On ball outside lastTeamWhoHitTheBall: ") + TeamName(lastTeamWhoHitTheBall));
    }
}

void Ball::TriggerExit(const std::string&) {}

void Ball::CollisionEnter(const std::string& otherTag) {
    if (!playing) return;
    if (otherTag == ConstantKeys::COURT_WALL_TAG || otherTag == ConstantKeys::NET_TAG) {
        EndRallyAsMissed("On ball missed lastTeamWhoHitTheBall: ");
    } else if (otherTag == ConstantKeys::GROUND_TAG) {
        ++bounceCount;
        // Observers and the two-bounce handlers run after the increment but before the comparison
        // with 2, so they see the new count while the ball is still live.
        for (auto& observer : groundObservers) observer(*this);
        EventManager::onCheckTwoBounceRule.Raise();
        if (bounceCount == 2) EndRallyAsMissed("On ball missed two bounces detected lastTeamWhoHitTheBall: ");
    }
}

void Ball::EndRallyAsMissed(const char* logPrefix) {
    playing = false;
    EventManager::resetPlayer.Raise();
    EventManager::onBallMissed.Raise(lastTeamWhoHitTheBall);
    LogLine(logPrefix + std::string(TeamName(lastTeamWhoHitTheBall)));
}

// Solves a*t*t + b*t + c = 0 for the time at which the ball's centre reaches height 0, ignoring
// drag. With gravity -10, height 1 and upward speed 4, the roots are -0.2 and 1; the later one, 1
// s, is used to advance x and z.
void Ball::CalculateBouncePoint() {
    glm::vec3 g = engine::Physics::gravity();
    glm::vec3 p = GetPosition();
    glm::vec3 v = GetVelocity();
    float a = g.y / 2.0f, b = v.y, c = p.y;
    float d = b * b - 4.0f * a * c;
    // With no real root the path never meets height 0, and a zero a would divide by zero below;
    // both cases store the origin as the target.
    if (d < 0.0f || a == 0.0f) {
        BallBounceTarget = glm::vec3(0.0f);
        return;
    }
    float root = std::sqrt(d);
    float t1 = (root - b) / (2.0f * a);
    float t2 = (-b - root) / (2.0f * a);
    float t = std::max(t1, t2);
    if (t < 0.0f) t = std::min(t1, t2);
    BallBounceTarget = glm::vec3(p.x + t * v.x + t * t * g.x / 2.0f, 0.0f, p.z + t * v.z + t * t * g.z / 2.0f);
}

void Ball::NormalShot(const glm::vec3& direction, float, TeamType teamWhoHitTheBall, bool) {
    // Raises ballHitByTeam while bounceCount still holds the bounces before this shot; the reset
    // comes afterwards.
    SetHitByPlayer(teamWhoHitTheBall);
    glm::vec3 v = CalculateInitialVelocity(GetPosition(), direction, ShotArcHeight, ShotGravity);
    // The arc is solved to meet the target, then sped up by 1.45, so the real landing point
    // differs from the aimed one. PredictShotLanding applies the same factor.
    SetVelocity(ShotSpeedFactor * v);
    CalculateBouncePoint();
    bounceCount = 0;
    for (auto& observer : shotObservers) observer(*this, direction);
}

// Follows the same order as NormalShot, but takes the velocity as given, without applying
// ShotSpeedFactor.
void Ball::Launch(const glm::vec3& velocity, const glm::vec3& target, TeamType team) {
    SetHitByPlayer(team);
    SetVelocity(velocity);
    CalculateBouncePoint();
    bounceCount = 0;
    for (auto& observer : shotObservers) observer(*this, target);
}

glm::vec3 Ball::ShotVelocity(const glm::vec3& from, const glm::vec3& target) const {
    return ShotSpeedFactor * CalculateInitialVelocity(from, target, ShotArcHeight, ShotGravity);
}

BallFlight Ball::Flight() const {
    BallFlight flight;
    flight.gravity = engine::Physics::gravity();
    flight.step = engine::Time::fixedDeltaTime();
    if (rigidBody) flight.drag = rigidBody->drag();
    // The centre is one radius above the ground at the moment of contact.
    if (sphereCollider) flight.contactHeight = sphereCollider->radius();
    return flight;
}

glm::vec3 Ball::CalculateInitialVelocity(const glm::vec3& start, const glm::vec3& target, float height,
                                         float gravity) const {
    return InitialVelocity(start, target, height, gravity);
}

glm::vec3 Ball::InitialVelocity(const glm::vec3& start, const glm::vec3& target, float height, float gravity) {
    float timeUp = std::sqrt(-2.0f * height / gravity);
    // Above the top of the arc there is no way down: the target is met at the top.
    float timeDown = std::sqrt(std::max(0.0f, 2.0f * (target.y - start.y - height) / gravity));
    float total = timeUp + timeDown;
    glm::vec3 horizontal((target.x - start.x) / total, 0.0f, (target.z - start.z) / total);
    glm::vec3 vertical = glm::vec3(0.0f, 1.0f, 0.0f) * std::sqrt(-2.0f * gravity * height);
    return horizontal + vertical;
}

glm::vec3 Ball::PredictShotLanding(const glm::vec3& from, const glm::vec3& target) const {
    return Flight().FirstGroundContact(from, ShotVelocity(from, target));
}

void Ball::LogLine(const std::string& line) const {
    if (debugLogMessages) debugLogMessages->ShowErrorMessage(line);
}
