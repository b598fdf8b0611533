#pragma once
#include "engine/core/Component.h"

class IPlayerController;

// Movement from the raw "Horizontal" and "Vertical" axes (arrows, WASD, gamepad), on the
// character itself. There are no keys for serving or shooting in this scheme.
class PlayerKeyboardInput : public engine::Component {
public:
    IPlayerController* playerController = nullptr;

protected:
    void Awake() override {}
    void Start() override;
    void Update() override;

    float _horizontal = 0.0f;
    float _vertical = 0.0f;
};
