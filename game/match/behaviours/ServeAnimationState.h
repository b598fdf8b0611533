#pragma once
#include "engine/animation/StateMachineBehaviour.h"

class IPlayerController;

// On the serve state: lets the ball go from the server's hand once the swing is under way
// and performs the serve itself a moment later, once per entry into the state.
class ServeAnimationState : public engine::StateMachineBehaviour {
public:
    static constexpr float ReleaseTime = 0.1f;
    static constexpr float StrikeTime = 0.15f;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override {}

    IPlayerController* playerController = nullptr;
    bool canEventTriggered = false;
};
