#pragma once
#include "engine/core/Component.h"
#include "game/gameplay/players/input/IPlayerJoystickButtonInputs.h"

// Holds the serve and shot buttons of a control set.
class JoystickButtonInput : public engine::Component, public IPlayerJoystickButtonInputs {
public:
    // Set on the template.
    engine::ui::Button* serveButton = nullptr;
    engine::ui::Button* shotButton = nullptr;

    engine::ui::Button* GetServiceButton() const override { return serveButton; }
    engine::ui::Button* GetShotButton() const override { return shotButton; }
    engine::Transform* GetCurrentObject() const override { return &transform(); }
};
