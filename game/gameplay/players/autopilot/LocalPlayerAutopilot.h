#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/gameplay/players/input/VirtualStick.h"

class IBall;
class IPlayerController;
class PlayerDoubleJoystickInput;

// Plays for the local player by working its on-screen sticks as a finger would: walks to
// wait behind the landing point of each incoming ball, steers the reticle with the aim
// stick and lets go of it to open the shot window, and serves after a short wait. Put it
// next to the PlayerDoubleJoystickInput it drives.
class LocalPlayerAutopilot : public engine::Component {
public:
    static constexpr int MovementPointerId = 95;
    static constexpr int AimPointerId = 96;

    PlayerDoubleJoystickInput* controls = nullptr;
    // Settings, in game seconds and world units.
    float serveDelay = 1.0f;
    float aimSeconds = 0.2f;
    float stopDistance = 0.1f;
    float stopDistanceIn_X = 0.225f;
    float goalBehindLanding = 1.5f;
    // How far across and along the reticle's range returns are aimed at most (0..1).
    float returnAimSpread = 1.0f;
    // Serves go across between these shares of the reticle's range and vary this much in
    // depth (0..1).
    float serveAcrossMin = 0.3f;
    float serveAcrossMax = 0.85f;
    float serveDepthSpread = 0.6f;
    // How well it plays, 0 to 1: 1 reacts at once, stands exactly behind the landing point
    // and swings on time; lower skill reacts later, stands off the spot and swings early or
    // late by up to the amounts below times (1 - skill); 0 stands still and swings at once.
    float skill = 1.0f;
    float maxReactionSeconds = 0.8f;
    float maxPositionError = 1.8f;
    float maxTimingError = 0.35f;
    // When set, the aim stick is let go this long before the ball comes within swingReach
    // of the player (shot windows that close again); 0 lets go as soon as in place.
    float swingLeadSeconds = 0.0f;
    float swingReach = 1.5f;

    IBall* Ball_Ref = nullptr;

    void SetBallReference(IBall* ball);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnBallHit(TeamType team);
    // Draws this ball's reaction time, spot error and timing error from the skill.
    void SizeUpIncomingBall();
    void OnReset();
    void Serve(IPlayerController& player, float dt);
    void MeetTheBall(IPlayerController& player, float dt);
    // Holds the aim stick towards a direction for aimSeconds, then lets go; true when let go.
    bool AimAndLetGo(glm::vec2 direction, float dt);
    void Walk(IPlayerController& player, glm::vec3 worldDirection);
    void StopWalking();
    glm::vec2 ServeAim(const IPlayerController& player) const;

    VirtualStick movement_{MovementPointerId};
    VirtualStick aim_{AimPointerId};
    float serveWait_ = 0.0f;
    float aimElapsed_ = 0.0f;
    bool aiming_ = false;
    glm::vec2 aimDirection_{0.0f};
    glm::vec2 serveAim_{1.0f, 0.0f};
    bool shotRequested_ = false;
    float reactionLeft_ = 0.0f;
    glm::vec3 spotError_{0.0f};
    float timingError_ = 0.0f;
};
