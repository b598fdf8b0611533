#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/gameplay/aim/IAimPrecision.h"

// The aim reticle on the opponents' half: rests on the line across the court, follows the
// aiming stick within a rectangle around its resting point (mirrored for Team B) and is
// frozen while a shot is committed.
class AimPrecision : public engine::Component, public IAimPrecision {
public:
    // The x of the line across the court on which every reticle rests.
    static constexpr float RestingX = 30.156f;

    // Scene values.
    float speed = 0.5f;  // largest step per Move, in world units
    float max_X_Point = 2.5f;
    float max_Z_Point = 2.5f;
    int32_t myServerPlayerNo = 1;

    float GetVertical() const override { return vertical; }
    void SetVertical(float value) override { vertical = value; }
    float GetHorizontal() const override { return horizontal; }
    void SetHorizontal(float value) override { horizontal = value; }
    bool GetSetLockOnPosition() const override { return lockPrecisionAtPosition; }
    void SetSetLockOnPosition(bool value) override { lockPrecisionAtPosition = value; }
    TeamType MyTeam() const override { return myTeam; }
    void SetMyTeam(TeamType value) override { myTeam = value; }
    int32_t MyServerNo() const override { return myServerPlayerNo; }
    void SetMyServerNo(int32_t value) override { myServerPlayerNo = value; }

    virtual void Initialize() override;
    virtual void Move(float horizontalAxis, float verticalAxis) override;
    virtual void ResetPosition() override;
    virtual void LockOnPosition() override;
    virtual glm::vec3 GetPosition() const override;
    virtual void Enable() override;
    virtual void Disable() override;

    glm::vec3 RestingPoint() const { return initialPosition; }

protected:
    void Start() override {}

    bool lockPrecisionAtPosition = false;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    glm::vec3 initialPosition{RestingX, 0.0f, 0.0f};

private:
    void ShowMesh(bool visible);

    TeamType myTeam = TeamType::Team_A;
};
