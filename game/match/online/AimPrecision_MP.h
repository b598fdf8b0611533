#pragma once
#include "engine/net/rooms/NetworkView.h"
#include "game/gameplay/aim/AimPrecision.h"

class PhotonView;

// A networked reticle: moves locally (the owner's stick, or the owner's stream on the other
// copies) and is put back to its resting point on every copy by the owner's remote call.
class AimPrecision_MP : public AimPrecision {
public:
    PhotonView* photonView = nullptr;

    void Initialize() override;
    void ResetPosition() override;

    void ResetPosition_RPC(TeamType teamType, int serverNo, const engine::rooms::MessageInfo& info);

protected:
    void Awake() override;
    void Start() override {}
};
