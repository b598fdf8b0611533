/*
 * Base for tests that need a playable character without a whole match scene. Construction slows
 * game time to 0.75, builds the ball and then a Team A player, runs one frame and leaves the ball
 * out of play. Tests add more characters with MakePlayer and move time on with Frames. Each of
 * them is driven by the one engine held here.
 */
#pragma once
// A match character built as the set-ups build it, a real ball, and the engine at the
// match's time scale.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "FrameDriver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/aim/AimPrecision.h"
#include "game/gameplay/ball/Ball.h"
#include "game/gameplay/ball/BallBuilder.h"
#include "game/gameplay/players/animation/PlayerAnimation.h"
#include "game/gameplay/players/controller/PlayerCharacterBuilder.h"
#include "game/gameplay/players/controller/PlayerController.h"

class PlayerFixture : public testing::Test {
protected:
    PlayerFixture() {
        engine::Time::SetTimeScale(0.75f);
        ball = BallBuilder::Build();
        player = MakePlayer(TeamType::Team_A, {30.0f, 0.0f, 2.0f});
        Frames(1);
        ball->SetIsPlaying(false);
    }
    // The time scale is global, so it goes back to 1 here; otherwise the next test in the same
    // program would start at 0.75.
    ~PlayerFixture() override { engine::Time::SetTimeScale(1.0f); }

    PlayerController* MakePlayer(TeamType team, glm::vec3 at, bool autoMove = false) {
        PlayerCharacterBuilder::Settings settings;
        settings.autoMoveTowardsBall = autoMove;
        settings.team = team;
        PlayerController* p = PlayerCharacterBuilder::Build(settings);
        // Team B plays the far half, facing back down the court.
        if (team == TeamType::Team_B) p->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        PlayerStateData record;
        record.ballServerNumber = 1;
        record.playerSpeed = 6.0f;
        record.teamType = team;
        record.outfitShortCode = "outfit_2";
        record.paddleShortCode = "paddle_3";
        p->Initialize(record, at);
        p->MyAimPrecision()->Initialize();
        return p;
    }

    void Frames(int n) { testing_support::RunFrames(engine, n); }
    // The cast is unchecked: it holds as long as the builder gives the character a
    // PlayerAnimation.
    engine::Animator* AnimatorOf(PlayerController* p) const {
        return static_cast<PlayerAnimation*>(p->MyAnimationController())->animator;
    }
    AimPrecision* AimOf(PlayerController* p) const { return static_cast<AimPrecision*>(p->MyAimPrecision()); }

    // Members are built before the constructor body runs, so the engine already exists when the
    // ball and player are created.
    engine::Engine engine;
    Ball* ball = nullptr;
    PlayerController* player = nullptr;
};
