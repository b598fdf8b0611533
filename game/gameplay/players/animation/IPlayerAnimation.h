#pragma once

// A character's animation driver as the controller, the inputs and the bot see it.
class IPlayerAnimation {
public:
    virtual ~IPlayerAnimation() = default;

    // Ready stances off, pending hit triggers reset.
    virtual void OnReset() = 0;
    virtual void Movement_Anim(float horizontal, float vertical) = 0;
    // Ready stance on the side of the ball's landing point; the argument is not used.
    virtual void Ready_Anim(bool status) = 0;
    virtual void HitBall() = 0;
    virtual void ServeBall_Anim() = 0;
    virtual void TriggerCelebration() = 0;
    virtual void TriggerDisappointment() = 0;
};
