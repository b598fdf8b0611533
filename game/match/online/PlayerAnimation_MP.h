#pragma once
#include "engine/net/rooms/NetworkView.h"
#include "game/gameplay/players/animation/PlayerAnimation.h"

class PhotonView;

// A networked character's animation: the owner's triggers are played on every copy through
// remote calls; running follows each copy's own movement.
class PlayerAnimation_MP : public PlayerAnimation {
public:
    PhotonView* photonView = nullptr;

    void OnReset() override;
    void SetBallReference(IBall* ball) override;
    void HitBall() override;
    void ServeBall_Anim() override;
    void Ready_Anim(bool status) override;
    void TriggerCelebration() override;
    void TriggerDisappointment() override;

protected:
    void Awake() override;

private:
    bool IsMine() const;
    void SendToAll(const char* call, engine::rooms::Values args = {});
    // Registers a handler that runs only on calls from the player's controller.
    void Answer(const char* call, std::function<void(const engine::rooms::Values&)> handler);
};
