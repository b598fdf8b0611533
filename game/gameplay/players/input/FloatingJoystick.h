#pragma once
#include "engine/ui/Joystick.h"
#include "game/gameplay/players/input/IPlayerJoystickButtonInputs.h"
#include "game/gameplay/players/input/IPlayerJoystickMovement.h"

// The aim stick: hidden until a finger touches its area, then shown under the finger; it
// hides again when the finger leaves, which is when the pointer-up callback runs.
class FloatingJoystick : public engine::ui::Joystick, public IPlayerJoystickMovement, public IPlayerJoystickButtonInputs {
public:
    // Set on the template.
    engine::ui::Button* ShotButton = nullptr;
    engine::ui::Button* ServiceButton = nullptr;

    float Horizontal() const override { return Joystick::Horizontal(); }
    float Vertical() const override { return Joystick::Vertical(); }
    const Callback& onPointerDown() const override { return onPointerDown_; }
    void SetOnPointerDown(Callback callback) override { onPointerDown_ = std::move(callback); }
    const Callback& onPointerUp() const override { return onPointerUp_; }
    void SetOnPointerUp(Callback callback) override { onPointerUp_ = std::move(callback); }

    engine::ui::Button* GetServiceButton() const override { return ServiceButton; }
    engine::ui::Button* GetShotButton() const override { return ShotButton; }
    engine::Transform* GetCurrentObject() const override;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    void ShowBackground(bool visible);

    Callback onPointerDown_;
    Callback onPointerUp_;
};
