/*
 * Carries out a character's movement, serves and returns, and reacts to match events with resets
 * and animations. A return takes two stages: ShotBall opens the shot window and locks the reticle,
 * then TriggerEnter hits the ball when it enters that window. A serve is split as well, with
 * ServeBall_Anim_Call starting the swing and ServeBall releasing the ball. Stick movement and
 * automatic walking both end in OwnSideOfNet::Keep, which relies on PlaceOnOwnSide having recorded
 * the character's side.
 */
#include "game/gameplay/players/controller/PlayerController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtilities.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/gameplay/players/animation/IPlayerAnimation.h"
#include "game/gameplay/players/appearance/PlayerTextureUpdate.h"
#include "game/gameplay/players/models/CharacterModel.h"

// Fills only the references that are still empty, so anything wired up beforehand takes precedence
// over the search.
void PlayerController::Awake() {
    if (!PlayerAnimator) PlayerAnimator = GetComponent<IPlayerAnimation>();
    if (!AimPrecision) AimPrecision = GetComponentInChildren<IAimPrecision>(true);
    if (!playerTextureUpdate) playerTextureUpdate = GetComponent<PlayerTextureUpdate>();
    if (!ballHolderPoint) {
        if (auto* model = GetComponentInChildren<CharacterModel>(true)) ballHolderPoint = model->ballHolder();
    }
}

void PlayerController::Start() { EventManager::onPlayerInstantiated.Raise(this); }

void PlayerController::OnEnable() {
    EventManager::resetPlayer.Add(this, &PlayerController::RestPlayer);
    EventManager::ballHitByTeam.Add(this, &PlayerController::ResetPrecision);
    EventManager::onBallInstantiated.Add(this, &PlayerController::SetBallReference);
    EventManager::setPlayerPositionOnStartRally.Add(this, &PlayerController::SetPlayerPosition);
    EventManager::onBallMidWayDetected.Add(this, &PlayerController::OnBallMidayDetected);
    EventManager::onBallMissed.Add(this, &PlayerController::OnBallMissed);
    EventManager::onBallOutSide.Add(this, &PlayerController::OnBallOutSide);
}

// Mirrors OnEnable entry by entry; a subscription added there needs its removal here, or a
// disabled character would go on reacting to that event.
void PlayerController::OnDisable() {
    EventManager::resetPlayer.Remove(this, &PlayerController::RestPlayer);
    EventManager::ballHitByTeam.Remove(this, &PlayerController::ResetPrecision);
    EventManager::onBallInstantiated.Remove(this, &PlayerController::SetBallReference);
    EventManager::setPlayerPositionOnStartRally.Remove(this, &PlayerController::SetPlayerPosition);
    EventManager::onBallMidWayDetected.Remove(this, &PlayerController::OnBallMidayDetected);
    EventManager::onBallMissed.Remove(this, &PlayerController::OnBallMissed);
    EventManager::onBallOutSide.Remove(this, &PlayerController::OnBallOutSide);
}

engine::Transform* PlayerController::GetPlayerMarker() const {
    return playerMarker ? &playerMarker->transform() : nullptr;
}

void PlayerController::Initialize(::PlayerStateData record, const glm::vec3& position) {
    playerStateData = std::move(record);
    if (playerTextureUpdate) {
        // A record without an outfit or paddle code passes an empty string on.
        playerTextureUpdate->SetOutfit(playerStateData.outfitShortCode.value_or(""));
        playerTextureUpdate->SetPaddle(playerStateData.paddleShortCode.value_or(""));
    }
    PlaceOnOwnSide(position);
    playerStateData.isFirstServer = playerStateData.ballServerNumber == 1;
    // Switched on after the placement, so the feet volume does not become active at the place
    // where the character was built.
    if (playerFeet) playerFeet->SetActive(true);
    playerStateData.isInitialized = true;
}

void PlayerController::RestPlayer() {
    playerStateData.isServing = false;
    playerStateData.isRecieving = false;
    // Closing the window and clearing the recovery time lets the next rally start with a swing
    // available at once.
    SetShotWindow(false);
    recoveringFor_ = 0.0f;
    if (AimPrecision) AimPrecision->ResetPosition();
    if (PlayerAnimator) PlayerAnimator->Movement_Anim(0.0f, 0.0f);
}

void PlayerController::SetBallReference(IBall* ball) { Ball_Ref = ball; }

void PlayerController::OnFoul(TeamType) {
    if (PlayerAnimator) PlayerAnimator->OnReset();
    SetShotWindow(false);
}

void PlayerController::OnBallMissed(TeamType lastTeamWhoHitTheBall) {
    SetShotWindow(false);
    if (!PlayerAnimator) return;
    PlayerAnimator->OnReset();
    // A missed ball counts for the team that hit it last, so that team celebrates. OnBallOutSide
    // reverses this, because there the last hitter is at fault.
    if (lastTeamWhoHitTheBall == MyTeamType()) PlayerAnimator->TriggerCelebration();
    else PlayerAnimator->TriggerDisappointment();
}

void PlayerController::OnBallOutSide(TeamType lastTeamWhoHitTheBall) {
    SetShotWindow(false);
    if (!PlayerAnimator) return;
    PlayerAnimator->OnReset();
    if (lastTeamWhoHitTheBall == MyTeamType()) PlayerAnimator->TriggerDisappointment();
    else PlayerAnimator->TriggerCelebration();
}

void PlayerController::MoveFromSingleJoystickController(float horizontalAxis, float verticalAxis) {
    // Automatic walking applies only while the ball is the other team's shot and this player is
    // not serving; the stick values are then ignored.
    if (AutoMoveTowradsBall && Ball_Ref && !Ball_Ref->IsHitByPlayer(MyTeamType()) && !IsServing()) {
        float dt = engine::Time::deltaTime();
        glm::vec3 landing = Ball_Ref->GetBallBounceTarget();
        glm::vec3 position = transform().position();
        // The target keeps the character's own height, so a landing point on the floor does not
        // pull it up or down.
        position = engine::MoveTowards(position, glm::vec3(landing.x, position.y, landing.z), AutoMoveSpeed * dt);
        glm::vec3 along(landing.x - position.x, 0.0f, landing.z - position.z);
        float distance = glm::length(along);
        // Adds up to one more unit per second on top of AutoMoveSpeed. The length check avoids
        // dividing by zero once the character is on the spot.
        if (distance > 1e-5f) position += dt * (along / distance);
        transform().SetPosition(ownSide_.Keep(position));
        return;
    }
    if (IsRestrictMovement()) verticalAxis = 0.0f;
    if (horizontalAxis != 0.0f || verticalAxis != 0.0f) Translate(horizontalAxis, verticalAxis);
    if (PlayerAnimator) PlayerAnimator->Movement_Anim(horizontalAxis, verticalAxis);
}

// Leaves the movement animation to the caller, unlike the single-stick version; AI_Input calls
// Movement_Anim itself.
void PlayerController::MoveFromDoubleJoystickController(float horizontalAxis, float verticalAxis) {
    Translate(horizontalAxis, IsRestrictMovement() ? 0.0f : verticalAxis);
}

void PlayerController::Translate(float horizontal, float vertical) {
    float step = PlayerSpeed() * engine::Time::deltaTime();
    // The axes are the character's own, so one facing the world's -z moves towards -z on a
    // positive vertical value. At speed 4 and a frame of 0.02 s, an axis of 0.5 gives a step of
    // 0.04.
    transform().Translate(glm::vec3(horizontal * step, 0.0f, vertical * step), engine::Space::Self);
    transform().SetPosition(ownSide_.Keep(transform().position()));
}

// Sets the position as given, without the net clearance, and takes the side from it. Use this for
// match placements only: a call with a spot across the net would change the side the character is
// held to.
void PlayerController::PlaceOnOwnSide(const glm::vec3& position) {
    transform().SetPosition(position);
    ownSide_.TakeSideOf(position, EventManager::GetCourtCenterPoint());
}

void PlayerController::ShotForDoubleJoystick_Call() {
    if (IsServing()) ServeBall_Anim_Call();
    else ShotBall();
}

void PlayerController::ServeBall_Anim_Call() {
    if (!IsServing()) return;
    // Cleared before the swing starts, so a second call stops at the check above. Further requests
    // through ShotForDoubleJoystick_Call go to ShotBall from here on.
    SetIsServing(false);
    if (PlayerAnimator) PlayerAnimator->ServeBall_Anim();
    if (AimPrecision) AimPrecision->LockOnPosition();
}

void PlayerController::ServeBall() {
    if (!Ball_Ref) {
        engine::Log::Error("ball reference is null");
        return;
    }
    // The ball is released from its holder and put at the serve point before it is shot, so the
    // flight starts there and not from the hand.
    Ball_Ref->SetParentNull();
    if (servePosition) Ball_Ref->SetPosition(servePosition->position());
    Ball_Ref->SetIsPlaying(true);
    // Without a reticle the ball's own position serves as the target.
    glm::vec3 target = AimPrecision ? AimPrecision->GetPosition() : Ball_Ref->GetPosition();
    Ball_Ref->NormalShot(target, static_cast<float>(shotForce), MyTeamType(), false);
}

void PlayerController::ShotBall() {
    if (!Ball_Ref) {
        engine::Log::Error("ball reference is null");
        return;
    }
    // A team that hit the ball last cannot open its window again until that changes, which also
    // makes repeated requests, such as a bot's on each physics step, harmless after the hit.
    if (Ball_Ref->IsHitByPlayer(MyTeamType())) return;
    if (recoveringFor_ > 0.0f) return;
    // A request while the swing is open does not lengthen it.
    if (!ShotWindowOpen()) swingOpenFor_ = 0.0f;
    SetShotWindow(true);
    if (AimPrecision) AimPrecision->LockOnPosition();
}

void PlayerController::FixedUpdate() {
    const float step = engine::Time::fixedDeltaTime();
    // Counted down before the window is handled, so a recovery that starts in this step keeps its
    // full length.
    if (recoveringFor_ > 0.0f) recoveringFor_ = std::max(0.0f, recoveringFor_ - step);
    // With shotWindowSeconds at 0 the window has no time limit and stays open until a hit or a
    // match event closes it.
    if (shotWindowSeconds <= 0.0f || !ShotWindowOpen()) return;
    swingOpenFor_ += step;
    // The small tolerance absorbs rounding in the summed steps: a 0.3 s window at 0.02 s per step
    // closes on the 15th step even if the sum falls just short of 0.3.
    if (swingOpenFor_ + 1e-4f < shotWindowSeconds) return;
    // Swung too early: the ball was not there.
    SetShotWindow(false);
    recoveringFor_ = swingRecoverySeconds;
}

void PlayerController::TriggerEnter(const std::string& tag) {
    if (tag != ConstantKeys::BALL_TAG || IsServing() || !Ball_Ref || !Ball_Ref->GetIsPlaying()) return;
    bool inKitchen = IsInKitchenArea();
    // The volley foul needs both conditions: standing in the kitchen and a ball that has not
    // bounced. After a bounce the same position is allowed and play goes on.
    if (inKitchen && Ball_Ref->BounceCount() == 0) {
        EventManager::onKitchenAreaVolleyFoul.Raise(MyTeamType());
        Ball_Ref->SetIsPlaying(false);
    } else {
        Ball_Ref->SetIsPlaying(true);
    }
    if (PlayerAnimator) PlayerAnimator->HitBall();
    glm::vec3 target = AimPrecision ? AimPrecision->GetPosition() : Ball_Ref->GetPosition();
    // The shot is made even after a foul, with play already stopped; inKitchen is passed on in
    // both cases, foul or not.
    Ball_Ref->NormalShot(target, static_cast<float>(shotForce), MyTeamType(), inKitchen);
    // Closed after the hit so that one swing cannot strike the ball twice. The recovery time is
    // not started, as it applies only to swings that ran out.
    SetShotWindow(false);
}

void PlayerController::TriggerExit(const std::string&) {}

void PlayerController::CollisionEnter(const std::string& otherTag) {
    // Touching the ball with the body during play ends the swing and resets the animation; nothing
    // is raised to the rest of the match here.
    if (otherTag == ConstantKeys::BALL_TAG && Ball_Ref && Ball_Ref->GetIsPlaying()) OnFoul(MyTeamType());
}

void PlayerController::OnBallMidayDetected() {
    // Only the side about to receive gets ready; the team that hit the ball last is skipped.
    if (!Ball_Ref || !Ball_Ref->GetIsPlaying() || Ball_Ref->IsHitByPlayer(MyTeamType())) return;
    if (PlayerAnimator) PlayerAnimator->Ready_Anim(true);
}

void PlayerController::ResetPrecision(TeamType team) {
    // The opponent's hit frees the reticle for the coming return, while a team's own hit leaves it
    // at the point just aimed at.
    if (team != MyTeamType() && AimPrecision) AimPrecision->ResetPosition();
}

void PlayerController::SetPlayerPosition(TeamType teamType, const glm::vec3& serverOrRecieverPosition,
                                         const glm::vec3& otherPlayerPosition) {
    if (teamType != MyTeamType()) return;
    // The serving and receiving flags must be set before this event is raised, since they decide
    // which of the two spots the character takes.
    PlaceOnOwnSide(IsServing() || IsRecieving() ? serverOrRecieverPosition : otherPlayerPosition);
    // A rally that ended on the out path resets nobody: a server whose serve went unreturned
    // would otherwise serve again at the locked point of the last shot, deaf to the stick.
    if (IsServing() && AimPrecision) AimPrecision->ResetPosition();
}

glm::vec3 PlayerController::GetPosition() const { return transform().position(); }
glm::quat PlayerController::GetRotation() const { return transform().rotation(); }
engine::Transform* PlayerController::GetTransform() const { return &transform(); }

// The object's active flag is the only record of an open swing. Without a window object this stays
// false, and ShotBall can open nothing.
bool PlayerController::ShotWindowOpen() const { return playerShotColliders && playerShotColliders->activeSelf(); }

void PlayerController::SetShotWindow(bool open) {
    if (playerShotColliders) playerShotColliders->SetActive(open);
}
