#pragma once
#include "engine/animation/StateMachineBehaviour.h"

// Hides the local player's on-screen controls while the state plays, whichever character
// plays it.
class ControlsHidingAnimationState : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};
