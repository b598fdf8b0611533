#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/net/rooms/SerializationStream.h"
#include "game/match/online/RemotePlayerBuffer.h"

class IPlayerController;
class PhotonView;

// The player's stream: the owner writes its sticks, pose and rule flags; every other copy
// reads them and is moved from them every frame. A copy is drawn as the owner's player was
// a short delay ago on the server's clock, between the two records around that moment, so
// that it moves evenly whatever the jitter of the records' arrival. Until the server's time
// is known it is blended towards the owner's last position instead.
class Player_MP_Input : public engine::Component {
public:
    // Share of the gap to the owner's position closed per second of frame time, while the
    // server's time is not known.
    static constexpr float PositionBlendRate = 5.0f;
    // How far behind the server's time a copy is drawn (the setting online.interpolation_delay_ms):
    // long enough that the record after that moment has usually arrived.
    static constexpr double DefaultInterpolationDelayMs = 100.0;
    static constexpr double MaxInterpolationDelayMs = 1000.0;

    IPlayerController* playerController = nullptr;
    float horizonatalMove = 0.0f;
    float verticalMove = 0.0f;
    float horizonatalPrecision = 0.0f;
    float verticalPrecision = 0.0f;
    glm::vec3 currentPos{0.0f};
    glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    PhotonView* photonView = nullptr;
    double interpolationDelayMs = DefaultInterpolationDelayMs;

    // The record, in its fixed order; written by the owner, read by every other copy. A
    // record read with the server's time of its relay also goes into the copy's buffer.
    void Serialize(engine::rooms::SerializationStream& stream, double serverTimeMs = 0.0);
    static double ConfiguredInterpolationDelayMs();
    bool IsMine() const;

protected:
    void Awake() override;
    void Update() override;

private:
    bool reticleInitialized_ = false;
    RemotePlayerBuffer received_;
};
