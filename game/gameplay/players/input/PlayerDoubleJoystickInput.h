#pragma once
#include "engine/core/Component.h"

class IPlayerController;
class IPlayerJoystickButtonInputs;
class IPlayerJoystickMovement;

// The two-stick controls of the local player: the movement stick walks and animates the
// character, the aim stick steers its reticle, and letting go of the aim stick serves or
// shoots. Put on the root of the control set.
class PlayerDoubleJoystickInput : public engine::Component {
public:
    IPlayerController* playerController = nullptr;
    IPlayerJoystickMovement* playerJoystickMovement = nullptr;
    IPlayerJoystickMovement* precisionJoystickMovement = nullptr;
    IPlayerJoystickButtonInputs* playerJoystickButtonInputs = nullptr;

    void Initialize(IPlayerController* controller);
    void Show();
    void Hide();

    float MovementHorizontal() const { return _horizontal; }
    float MovementVertical() const { return _vertical; }

protected:
    void Update() override;

    float _horizontal = 0.0f;
    float _vertical = 0.0f;
};
