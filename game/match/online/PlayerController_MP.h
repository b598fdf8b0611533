#pragma once
#include <cstdint>

#include "engine/net/rooms/NetworkView.h"
#include "game/gameplay/players/controller/PlayerController.h"

class PhotonView;

// A networked match character. Its owner decides its movement and its serve and shot
// requests and tells every copy through remote calls; every copy of the player serves
// and opens its shot window when told, and the master client's ball decides what follows.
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
    void TriggerExit(const std::string& tag) override;

    void SyncBallServerPlayerNo_Call(int serverNo);

    // Remote-call handlers; each acts only on a call from the player's own controller.
    void RPC_SyncBallServerPlayerNo(int actorNo, int serverNo, const engine::rooms::MessageInfo& info);
    void ServeBall_RPC(TeamType teamType, int serverNo, const engine::rooms::MessageInfo& info);
    void ShotBall_RPC(TeamType teamType, int serverNo, const engine::rooms::MessageInfo& info);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    bool FromController(const char* call, const engine::rooms::MessageInfo& info) const;
    bool IsMe(TeamType teamType, int serverNo) const;
};
