#pragma once
#include "engine/core/Component.h"

namespace engine {
class Transform;
}
class DebugLogMessages;
class IAimPrecision;
class IBall;
class IPlayerAnimation;
class IPlayerController;

// Drives a bot character in offline matches, once per physics step, with the calls a
// human's two-stick input would make: walk, aim, serve, open the shot window. The bot's
// template faces the world's -z.
class AI_Input : public engine::Component {
public:
    // How far behind the landing point, along the world +z, the bot waits for the ball.
    static constexpr float GoalBehindLanding = 1.5f;
    // The match ball comes a few frames after the bot (once both players have announced
    // themselves); only a wait this long (seconds of physics time) without one is a fault.
    static constexpr float BallWaitBeforeError = 2.0f;

    float currentCoolDownTime = 0.0f;
    // Template settings.
    float maxServingCoolDownTime = 1.5f;
    float stopDistance = 0.1f;
    float stopDistanceIn_X = 0.225f;
    // The bot opens its shot window once the ball is this many seconds from swingReach
    // (the front of the window) or nearer; 0: as soon as it is in place.
    float swingLeadSeconds = 0.0f;
    float swingReach = 1.5f;
    engine::Transform* playerCenterPosition = nullptr;
    DebugLogMessages* debugLogMessages = nullptr;

    IBall* Ball_Ref = nullptr;
    IPlayerController* playerController = nullptr;
    IPlayerAnimation* playerAnimation = nullptr;
    engine::Transform* centerPointer = nullptr;

    void SetBallReference(IBall* ball);
    // The bot's side of the court's centre line: -1, 0 or +1.
    int CheckPlayerPosition() const;
    // Counts one physics step of waiting to serve; true once the wait is over.
    bool IsServeCooldDownTimeOver();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Decide();
    // True when it is time to swing at the incoming ball.
    bool BallIsInReach() const;
    void SwingAndStand(IAimPrecision* aim, float h, float v);
    void WaitForBall();

    float waitedForBall_ = 0.0f;
    bool missingBallReported_ = false;
};
