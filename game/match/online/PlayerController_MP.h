#pragma once
#include <cstdint>

#include "engine/net/rooms/NetworkView.h"
#include "game/gameplay/players/controller/PlayerController.h"
#include "game/match/online/ShotClaim.h"
#include "game/match/online/TimedHistory.h"

class PhotonView;

// A networked match character. Its owner decides its movement and its serve and shot
// requests and tells every copy through remote calls. The owner's client also judges its
// player's contacts with the ball on its own screen: the master launches those of its own
// players at once and checks the others' claims against what it saw (ShotReferee).
class PlayerController_MP : public PlayerController {
public:
    PhotonView* photonView = nullptr;

    bool IsMine() const;
    // The actor who controls this player's view (its owner while it is in the room).
    std::int32_t ControllerActor() const;

    void Initialize(::PlayerStateData record, const glm::vec3& position) override;
    void MoveFromDoubleJoystickController(float horizontalAxis, float verticalAxis) override;
    void ServeBall() override;
    void ShotBall() override;
    void TriggerEnter(const std::string& tag) override;
    void TriggerExit(const std::string& tag) override;

    void SyncBallServerPlayerNo_Call(int serverNo);

    // Remote-call handlers; each acts only on a call from the player's own controller.
    void RPC_SyncBallServerPlayerNo(int actorNo, int serverNo, const engine::rooms::MessageInfo& info);
    void ServeBall_RPC(TeamType teamType, int serverNo, const engine::rooms::MessageInfo& info);
    void ShotBall_RPC(TeamType teamType, int serverNo, const engine::rooms::MessageInfo& info);
    // The master: a hit this player's client decided.
    void RPC_ClaimShot(const ShotClaim& claim, const glm::vec3& target, const engine::rooms::MessageInfo& info);

    // Where the master saw this player over the last second.
    const TimedHistory<PlayerSample>& Trail() const { return trail_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    // The master's launch of a serve another client's player made.
    void LaunchRemoteServe(std::int32_t rally, double atMs, const glm::vec3& from, const glm::vec3& target);
    bool FromController(const char* call, const engine::rooms::MessageInfo& info) const;
    bool IsMe(TeamType teamType, int serverNo) const;

    TimedHistory<PlayerSample> trail_;
};
