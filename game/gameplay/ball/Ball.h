#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IDetectCollision.h"
#include "game/base/vocabulary/IDetectTrigger.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/gameplay/ball/BallFlight.h"

namespace engine {
class Rigidbody;
class SphereCollider;
}  // namespace engine
class DebugLogMessages;

// The match ball: launched on a computed arc towards the aimed point, counts its ground
// bounces, predicts its landing point and ends the rally from what it touches. Contacts
// arrive as tags through the relay components on its own object.
class Ball : public engine::Component, public IBall, public IDetectTrigger, public IDetectCollision {
public:
    static constexpr float ShotArcHeight = 2.0f;
    static constexpr float ShotGravity = -9.81f;
    static constexpr float ShotSpeedFactor = 1.45f;

    // Scene values; looked up on the ball's own object when left empty.
    engine::Rigidbody* rigidBody = nullptr;
    engine::SphereCollider* sphereCollider = nullptr;
    DebugLogMessages* debugLogMessages = nullptr;
    glm::vec3 initialPosition{0.0f};

    // Observers for match logs and sound: a shot (after the launch velocity is set) and
    // every ground contact of the live ball (after the bounce is counted).
    std::vector<std::function<void(const Ball&, const glm::vec3& target)>> shotObservers;
    std::vector<std::function<void(const Ball&)>> groundObservers;

    int32_t BounceCount() const override { return bounceCount; }
    void SetBounceCount(int32_t count) override { bounceCount = count; }
    TeamType LastTeamWhoHitTheBall() const override { return lastTeamWhoHitTheBall; }
    void SetLastTeamWhoHitTheBall(TeamType team) override { lastTeamWhoHitTheBall = team; }

    virtual void InitializeBall() override;
    virtual void SetBallParent() override;
    virtual void SetParentNull() override;
    virtual void SetVelocity(const glm::vec3& velocity) override;
    virtual void SetPosition(const glm::vec3& position) override;
    virtual void SetIsPlaying(bool isPlaying) override;
    virtual bool GetIsPlaying() const override;
    virtual glm::vec3 GetPosition() const override;
    virtual void TriggerEnter(const std::string& tag) override;
    virtual void TriggerExit(const std::string& tag) override;
    virtual void CollisionEnter(const std::string& otherTag) override;
    virtual void SetBallBounceTarget(const glm::vec3& point) override;
    virtual glm::vec3 GetBallBounceTarget() const override;
    virtual void SetHitByPlayer(TeamType team) override;
    virtual TeamType GetHitByPlayer() const override;
    virtual bool IsHitByPlayer(TeamType team) const override;
    virtual void CalculateBouncePoint() override;
    virtual glm::vec3 GetVelocity() const override;
    virtual void NormalShot(const glm::vec3& direction, float force, TeamType teamWhoHitTheBall,
                            bool IsInKitchenArea) override;

    // The arc that rises `height` above start and comes down on target under `gravity`
    // (negative). A target above the top of the arc is reached at the top.
    static glm::vec3 InitialVelocity(const glm::vec3& start, const glm::vec3& target, float height, float gravity);

    // Where a shot struck at `from` towards `target` first touches the ground, with this
    // ball's drag and size and the physics' gravity and step.
    glm::vec3 PredictShotLanding(const glm::vec3& from, const glm::vec3& target) const;
    // The launch velocity of a shot struck at `from` towards `target`.
    glm::vec3 ShotVelocity(const glm::vec3& from, const glm::vec3& target) const;
    // This ball's flight: its drag and size with the physics' gravity and step.
    BallFlight Flight() const;
    // Where the ground contact just counted was (the ball's position, unless the ball's
    // own flight met the ground earlier than the contact was counted).
    virtual glm::vec3 GroundContactPoint() const { return GetPosition(); }

protected:
    void Awake() override;
    void Start() override;
    virtual glm::vec3 CalculateInitialVelocity(const glm::vec3& start, const glm::vec3& target, float height,
                                               float gravity) const;

    // A shot leaving with `velocity` from where the ball is now, played by `team` at `target`.
    void Launch(const glm::vec3& velocity, const glm::vec3& target, TeamType team);

    bool playing = true;
    int32_t bounceCount = 0;
    glm::vec3 BallBounceTarget{0.0f};
    TeamType lastTeamWhoHitTheBall = TeamType::Team_A;

private:
    void EndRallyAsMissed(const char* logPrefix);
    void LogLine(const std::string& line) const;
};
