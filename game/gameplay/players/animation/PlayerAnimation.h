#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/gameplay/players/animation/IPlayerAnimation.h"

namespace engine {
class Animator;
}
class DebugLogMessages;
class IBall;

// Drives a character's animator from the game: running, the ready stance on the side where
// the ball will land, left or right strikes, serve, celebration and disappointment.
class PlayerAnimation : public engine::Component, public IPlayerAnimation {
public:
    static constexpr float HitResetDelay = 0.5f;

    IBall* Ball_Ref = nullptr;
    // Template settings; the animator is looked up among the children when left empty.
    engine::Animator* animator = nullptr;
    DebugLogMessages* debuggLogMessages = nullptr;

    virtual void OnReset() override;
    virtual void Movement_Anim(float horizontal, float vertical) override;
    virtual void SetBallReference(IBall* ball);
    virtual void HitBall() override;
    virtual void ServeBall_Anim() override;
    virtual void Ready_Anim(bool status) override;
    virtual void TriggerCelebration() override;
    virtual void TriggerDisappointment() override;

    const std::string& PendingHit() const { return tempHitTriggerHolder; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::string tempHitTriggerHolder;

private:
    engine::Task ResetAfterHit();
};
