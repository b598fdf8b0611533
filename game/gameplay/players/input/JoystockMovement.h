/*
 * Joins the engine's joystick to the game's stick interface, so code that knows only the interface
 * can read the axes.
 */
#pragma once
#include "engine/ui/Joystick.h"
#include "game/gameplay/players/input/IPlayerJoystickMovement.h"

// A plain on-screen stick. It keeps the two callbacks but never calls them.
class JoystockMovement : public engine::ui::Joystick, public IPlayerJoystickMovement {
public:
    // The qualified call takes the engine stick's value; without the qualifier this override would
    // call itself.
    float Horizontal() const override { return Joystick::Horizontal(); }
    float Vertical() const override { return Joystick::Vertical(); }
    const Callback& onPointerDown() const override { return onPointerDown_; }
    void SetOnPointerDown(Callback callback) override { onPointerDown_ = std::move(callback); }
    const Callback& onPointerUp() const override { return onPointerUp_; }
    void SetOnPointerUp(Callback callback) override { onPointerUp_ = std::move(callback); }

private:
    Callback onPointerDown_;
    Callback onPointerUp_;
};
