#pragma once
#include <functional>

// A stick of the on-screen controls. The callbacks are called when a finger touches or
// leaves the stick, where the stick supports it.
class IPlayerJoystickMovement {
public:
    using Callback = std::function<void()>;
    virtual ~IPlayerJoystickMovement() = default;

    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
    virtual const Callback& onPointerDown() const = 0;
    virtual void SetOnPointerDown(Callback callback) = 0;
    virtual const Callback& onPointerUp() const = 0;
    virtual void SetOnPointerUp(Callback callback) = 0;
};
