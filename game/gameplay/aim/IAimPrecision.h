#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "game/base/vocabulary/TeamType.h"

// A player's aim reticle: the target point of the next shot or serve.
class IAimPrecision {
public:
    virtual ~IAimPrecision() = default;

    // The last stick input received.
    virtual float GetVertical() const = 0;
    virtual void SetVertical(float value) = 0;
    virtual float GetHorizontal() const = 0;
    virtual void SetHorizontal(float value) = 0;
    // Frozen: input is ignored.
    virtual bool GetSetLockOnPosition() const = 0;
    virtual void SetSetLockOnPosition(bool value) = 0;
    virtual void Initialize() = 0;
    virtual void Move(float horizontalAxis, float verticalAxis) = 0;
    virtual void LockOnPosition() = 0;
    virtual void ResetPosition() = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual TeamType MyTeam() const = 0;
    virtual void SetMyTeam(TeamType value) = 0;
    virtual int32_t MyServerNo() const = 0;
    virtual void SetMyServerNo(int32_t value) = 0;
    virtual glm::vec3 GetPosition() const = 0;
};
