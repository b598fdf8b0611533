#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/net/rooms/SerializationStream.h"

namespace engine {
class Rigidbody;
}
class IBall;
class PhotonView;

// The ball's stream: the master client, which referees the ball, writes its state; the other
// clients keep the last values it sent but fly their copy from the master's launch records.
class BallSync : public engine::Component {
public:
    float smoothness = 1.0f;
    engine::Rigidbody* rb = nullptr;
    PhotonView* photonView = nullptr;
    glm::vec3 latestPos{0.0f};
    glm::vec3 latestVel{0.0f};
    IBall* IBall_Ref = nullptr;

    // The record, in its fixed order.
    void Serialize(engine::rooms::SerializationStream& stream);
    bool IsMine() const;

protected:
    void Awake() override;
    void Start() override;
};
