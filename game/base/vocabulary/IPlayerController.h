#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "game/base/vocabulary/PlayerStateData.h"
#include "game/base/vocabulary/TeamType.h"

namespace engine {
class Transform;
}
class IAimPrecision;
class IPlayerAnimation;
class PlayerTextureUpdate;

// A match character (human or bot) as the rest of the match sees it. The flags read and
// write the character's PlayerStateData.
class IPlayerController {
public:
    virtual ~IPlayerController() = default;

    virtual bool IsInitialized() const = 0;
    virtual void SetIsInitialized(bool value) = 0;
    // The last movement-stick values.
    virtual float Horizontal() const = 0;
    virtual void SetHorizontal(float value) = 0;
    virtual float Vertical() const = 0;
    virtual void SetVertical(float value) = 0;
    // The character short code.
    virtual std::string GetPlayeShotCode() const = 0;
    virtual int32_t BallServerNo() const = 0;
    virtual void SetBallServerNo(int32_t value) = 0;
    virtual float PlayerSpeed() const = 0;
    virtual bool IsFirstServer() const = 0;
    virtual void SetIsFirstServer(bool value) = 0;
    virtual bool IsServing() const = 0;
    virtual void SetIsServing(bool value) = 0;
    virtual bool IsRecieving() const = 0;
    virtual void SetIsRecieving(bool value) = 0;
    virtual bool IsInKitchenArea() const = 0;
    virtual void SetIsInKitchenArea(bool value) = 0;
    virtual bool IsRestrictMovement() const = 0;
    virtual void SetIsRestrictMovement(bool value) = 0;
    virtual TeamType MyTeamType() const = 0;
    virtual void SetMyTeamType(TeamType value) = 0;
    virtual IAimPrecision* MyAimPrecision() const = 0;
    virtual void SetMyAimPrecision(IAimPrecision* value) = 0;
    virtual IPlayerAnimation* MyAnimationController() const = 0;
    virtual void SetMyAnimationController(IPlayerAnimation* value) = 0;
    // The hand point at which the ball is held before a serve.
    virtual engine::Transform* GetBallHoldingPoint() const = 0;
    virtual void SetBallHoldingPoint(engine::Transform* value) = 0;
    virtual PlayerTextureUpdate* GetPlayerTextureUpdate() const = 0;
    virtual ::PlayerStateData PlayerStateData() const = 0;
    virtual void SetPlayerStateData(const ::PlayerStateData& value) = 0;

    virtual glm::vec3 GetPosition() const = 0;
    virtual glm::quat GetRotation() const = 0;
    virtual engine::Transform* GetTransform() const = 0;
    // The node the match camera follows.
    virtual engine::Transform* GetCameraTarget() const = 0;

    // Takes the record and stands at the position.
    virtual void Initialize(::PlayerStateData playerStateData, const glm::vec3& position) = 0;
    // Reaction to the ball striking the character's body.
    virtual void OnFoul(TeamType teamType) = 0;
    virtual void MoveFromSingleJoystickController(float horizontalAxis, float verticalAxis) = 0;
    virtual void MoveFromDoubleJoystickController(float horizontalAxis, float verticalAxis) = 0;
    // Serves when serving, else opens the shot window.
    virtual void ShotForDoubleJoystick_Call() = 0;
    virtual void ServeBall_Anim_Call() = 0;
    virtual void ServeBall() = 0;
    virtual void ShotBall() = 0;
    virtual void SetPlayerPosition(TeamType teamType, const glm::vec3& serverOrRecieverPosition,
                                   const glm::vec3& otherPlayerPosition) = 0;
    virtual void OnBallMissed(TeamType lastTeamWhoHitTheBall) = 0;
    virtual void OnBallOutSide(TeamType lastTeamWhoHitTheBall) = 0;
};
