#pragma once
#include "engine/net/rooms/NetworkView.h"
#include "game/gameplay/ball/Ball.h"

class PhotonView;
class MasterSenderCheck;

// The networked ball, a room object simulated by the master client. Every contact and every
// shot is decided by the master's physics and replayed on every client through remote
// calls, so that the rule events fire everywhere in the same order.
class Ball_MP : public Ball {
public:
    PhotonView* photonView = nullptr;

    void TriggerEnter(const std::string& tag) override;
    void TriggerExit(const std::string& tag) override;
    void CollisionEnter(const std::string& otherTag) override;
    void NormalShot(const glm::vec3& target, float force, TeamType teamWhoHitTheBall, bool IsInKitchenArea) override;

    // Handlers; each acts only on a call from the master client.
    void TriggerEnter_RPC(const std::string& tag, const engine::rooms::MessageInfo& info);
    void CollisionEnter_RPC(const std::string& tag, const engine::rooms::MessageInfo& info);
    void NormalShot_RPC(const glm::vec3& target, float force, TeamType side, bool inKitchen,
                        const engine::rooms::MessageInfo& info);

protected:
    void Awake() override;

private:
    bool IsMaster() const;
    bool FromMaster(const char* call, const engine::rooms::MessageInfo& info);
    std::shared_ptr<MasterSenderCheck> senders_;
};
