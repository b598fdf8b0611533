#pragma once
#include "engine/core/Component.h"

class IPlayerController;
class IPlayerJoystickButtonInputs;
class IPlayerJoystickMovement;

// One movement stick with a serve button and a shot button, on the character itself.
class PlayerSingleJoystickInput : public engine::Component {
public:
    IPlayerController* playerController = nullptr;
    IPlayerJoystickMovement* joystickMovement = nullptr;
    IPlayerJoystickButtonInputs* joystickButtonInput = nullptr;

protected:
    void Start() override;
    void Update() override;

    float _horizontal = 0.0f;
    float _vertical = 0.0f;
};
