#pragma once

namespace engine {
class Transform;
namespace ui {
class Button;
}
}  // namespace engine

// The serve and shot buttons of a control set, and the object that carries them.
class IPlayerJoystickButtonInputs {
public:
    virtual ~IPlayerJoystickButtonInputs() = default;

    virtual engine::ui::Button* GetServiceButton() const = 0;
    virtual engine::ui::Button* GetShotButton() const = 0;
    virtual engine::Transform* GetCurrentObject() const = 0;
};
