#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "game/base/vocabulary/IDetectCollision.h"
#include "game/base/vocabulary/IDetectTrigger.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/base/vocabulary/PlayerStateData.h"
#include "game/gameplay/players/controller/OwnSideOfNet.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class DebugLogMessages;
class IBall;

// The component on every match character, human or bot: holds the player's record, moves
// from stick or bot input, serves, opens the shot window in which the ball is struck when
// it arrives, and reacts to the match events with reticle resets and animations.
class PlayerController : public engine::Component,
                         public IPlayerController,
                         public IDetectTrigger,
                         public IDetectCollision {
public:
    // Speed of the automatic run towards the landing point, before the extra step along it.
    static constexpr float AutoMoveSpeed = 3.0f;

    IBall* Ball_Ref = nullptr;
    // Found among the children and on the object when left empty.
    IAimPrecision* AimPrecision = nullptr;
    IPlayerAnimation* PlayerAnimator = nullptr;
    // Template settings.
    bool AutoMoveTowradsBall = false;
    int32_t shotForce = 10;
    engine::Transform* cameraTarget = nullptr;
    engine::Transform* servePosition = nullptr;
    engine::GameObject* playerShotColliders = nullptr;
    engine::Transform* ballHolderPoint = nullptr;
    engine::GameObject* playerFeet = nullptr;
    engine::GameObject* playerMarker = nullptr;
    ::PlayerStateData playerStateData;
    // How long a swing stays open for the ball, in game seconds (0: until the ball comes),
    // and how long after a swing that met nothing the next request is ignored.
    float shotWindowSeconds = 0.0f;
    float swingRecoverySeconds = 0.0f;
    DebugLogMessages* debuggLogMessages = nullptr;
    PlayerTextureUpdate* playerTextureUpdate = nullptr;

    bool IsInitialized() const override { return playerStateData.isInitialized; }
    void SetIsInitialized(bool value) override { playerStateData.isInitialized = value; }
    float Horizontal() const override { return _horizontal; }
    void SetHorizontal(float value) override { _horizontal = value; }
    float Vertical() const override { return _vertical; }
    void SetVertical(float value) override { _vertical = value; }
    std::string GetPlayeShotCode() const override { return playerStateData.shortCode.value_or(""); }
    int32_t BallServerNo() const override { return playerStateData.ballServerNumber; }
    void SetBallServerNo(int32_t value) override { playerStateData.ballServerNumber = value; }
    float PlayerSpeed() const override { return playerStateData.playerSpeed; }
    bool IsFirstServer() const override { return playerStateData.isFirstServer; }
    void SetIsFirstServer(bool value) override { playerStateData.isFirstServer = value; }
    bool IsServing() const override { return playerStateData.isServing; }
    void SetIsServing(bool value) override { playerStateData.isServing = value; }
    bool IsRecieving() const override { return playerStateData.isRecieving; }
    void SetIsRecieving(bool value) override { playerStateData.isRecieving = value; }
    bool IsInKitchenArea() const override { return playerStateData.inKitchenArea; }
    void SetIsInKitchenArea(bool value) override { playerStateData.inKitchenArea = value; }
    bool IsRestrictMovement() const override { return playerStateData.restrictMovement; }
    void SetIsRestrictMovement(bool value) override { playerStateData.restrictMovement = value; }
    TeamType MyTeamType() const override { return playerStateData.teamType; }
    void SetMyTeamType(TeamType value) override { playerStateData.teamType = value; }
    IAimPrecision* MyAimPrecision() const override { return AimPrecision; }
    void SetMyAimPrecision(IAimPrecision* value) override { AimPrecision = value; }
    IPlayerAnimation* MyAnimationController() const override { return PlayerAnimator; }
    void SetMyAnimationController(IPlayerAnimation* value) override { PlayerAnimator = value; }
    engine::Transform* GetBallHoldingPoint() const override { return ballHolderPoint; }
    void SetBallHoldingPoint(engine::Transform* value) override { ballHolderPoint = value; }
    PlayerTextureUpdate* GetPlayerTextureUpdate() const override { return playerTextureUpdate; }
    ::PlayerStateData PlayerStateData() const override { return playerStateData; }
    void SetPlayerStateData(const ::PlayerStateData& value) override { playerStateData = value; }
    engine::Transform* GetPlayerMarker() const;
    engine::Transform* GetCameraTarget() const override { return cameraTarget; }

    virtual void Initialize(::PlayerStateData record, const glm::vec3& position) override;
    virtual void RestPlayer();
    virtual void SetBallReference(IBall* ball);
    virtual void OnFoul(TeamType teamType) override;
    virtual void OnBallMissed(TeamType lastTeamWhoHitTheBall) override;
    virtual void OnBallOutSide(TeamType lastTeamWhoHitTheBall) override;
    virtual void MoveFromSingleJoystickController(float horizontalAxis, float verticalAxis) override;
    virtual void MoveFromDoubleJoystickController(float horizontalAxis, float verticalAxis) override;
    virtual void ShotForDoubleJoystick_Call() override;
    virtual void ServeBall_Anim_Call() override;
    virtual void ServeBall() override;
    virtual void ShotBall() override;
    virtual void TriggerEnter(const std::string& tag) override;
    virtual void TriggerExit(const std::string& tag) override;
    virtual void OnBallMidayDetected();
    virtual void ResetPrecision(TeamType team);
    virtual void SetPlayerPosition(TeamType teamType, const glm::vec3& serverOrRecieverPosition,
                                   const glm::vec3& otherPlayerPosition) override;
    virtual glm::vec3 GetPosition() const override;
    virtual glm::quat GetRotation() const override;
    virtual engine::Transform* GetTransform() const override;
    void CollisionEnter(const std::string& otherTag) override;

    bool ShotWindowOpen() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    float _horizontal = 0.0f;
    float _vertical = 0.0f;

private:
    void SetShotWindow(bool open);
    void Translate(float horizontal, float vertical);
    // Puts the character where the match sends it, on the side of the net it then plays.
    void PlaceOnOwnSide(const glm::vec3& position);

    OwnSideOfNet ownSide_;
    float swingOpenFor_ = 0.0f;
    float recoveringFor_ = 0.0f;
};
