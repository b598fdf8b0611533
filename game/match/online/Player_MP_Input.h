#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/net/rooms/SerializationStream.h"

class IPlayerController;
class PhotonView;

// The player's stream: the owner writes its sticks, pose and rule flags; every other copy
// reads them and is moved from them every frame, blended towards the owner's position.
class Player_MP_Input : public engine::Component {
public:
    // Share of the gap to the owner's position closed per second of frame time.
    static constexpr float PositionBlendRate = 5.0f;

    IPlayerController* playerController = nullptr;
    float horizonatalMove = 0.0f;
    float verticalMove = 0.0f;
    float horizonatalPrecision = 0.0f;
    float verticalPrecision = 0.0f;
    glm::vec3 currentPos{0.0f};
    glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    PhotonView* photonView = nullptr;

    // The record, in its fixed order; written by the owner, read by every other copy.
    void Serialize(engine::rooms::SerializationStream& stream);
    bool IsMine() const;

protected:
    void Awake() override;
    void Update() override;

private:
    bool reticleInitialized_ = false;
};
