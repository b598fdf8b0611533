/*
 * Implements the whole ball interface so that a test needs to override only the calls it cares
 * about. Setters discard their argument and most getters return constants, so a value that was set
 * cannot be read back: after SetBounceCount(3), BounceCount() is still 0.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/IBall.h"

// A ball that does nothing and is always in play, standing where its object stands; tests
// override what they need to see.
class StubBall : public engine::Component, public IBall {
public:
    int32_t BounceCount() const override { return 0; }
    void SetBounceCount(int32_t) override {}
    TeamType LastTeamWhoHitTheBall() const override { return TeamType::Team_A; }
    void SetLastTeamWhoHitTheBall(TeamType) override {}
    // The one answer that can change. It follows the object's transform, so a test moves the ball
    // there, since SetPosition does nothing.
    glm::vec3 GetPosition() const override { return transform().position(); }
    void InitializeBall() override {}
    void SetParentNull() override {}
    void SetBallParent() override {}
    void SetPosition(const glm::vec3&) override {}
    void SetBallBounceTarget(const glm::vec3&) override {}
    glm::vec3 GetBallBounceTarget() const override { return {}; }
    void SetHitByPlayer(TeamType) override {}
    TeamType GetHitByPlayer() const override { return TeamType::Team_A; }
    // False for either team, independent of the Team_A returned by GetHitByPlayer.
    bool IsHitByPlayer(TeamType) const override { return false; }
    void SetIsPlaying(bool) override {}
    bool GetIsPlaying() const override { return true; }
    void CalculateBouncePoint() override {}
    glm::vec3 GetVelocity() const override { return {}; }
    void SetVelocity(const glm::vec3&) override {}
    void NormalShot(const glm::vec3&, float, TeamType, bool) override {}
};
