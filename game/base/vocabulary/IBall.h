#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "game/base/vocabulary/TeamType.h"

// The ball as the rest of the match sees it.
class IBall {
public:
    virtual ~IBall() = default;

    // Ground bounces since the last shot.
    virtual int32_t BounceCount() const = 0;
    virtual void SetBounceCount(int32_t count) = 0;
    virtual TeamType LastTeamWhoHitTheBall() const = 0;
    virtual void SetLastTeamWhoHitTheBall(TeamType team) = 0;
    virtual glm::vec3 GetPosition() const = 0;
    // Back to the start position at rest; announces onBallInstantiated.
    virtual void InitializeBall() = 0;
    // Released from the server's hand into free physics.
    virtual void SetParentNull() = 0;
    // Held at the current server's ball-holding point, physics off.
    virtual void SetBallParent() = 0;
    virtual void SetPosition(const glm::vec3& position) = 0;
    virtual void SetBallBounceTarget(const glm::vec3& point) = 0;
    virtual glm::vec3 GetBallBounceTarget() const = 0;
    // Records the hitter and raises ballHitByTeam.
    virtual void SetHitByPlayer(TeamType team) = 0;
    virtual TeamType GetHitByPlayer() const = 0;
    virtual bool IsHitByPlayer(TeamType team) const = 0;
    // Whether the rally is live; faults are only detected while it is.
    virtual void SetIsPlaying(bool playing) = 0;
    virtual bool GetIsPlaying() const = 0;
    virtual void CalculateBouncePoint() = 0;
    virtual glm::vec3 GetVelocity() const = 0;
    virtual void SetVelocity(const glm::vec3& velocity) = 0;
    // Launches the ball towards the target point `direction` (a point, not a direction).
    virtual void NormalShot(const glm::vec3& direction, float force, TeamType teamWhoHitTheBall, bool IsInKitchenArea) = 0;
};
