#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/base/vocabulary/IBall.h"

// Put after the ball on the ball template: the ball waiting for the match's first serve
// is not live, just as between rallies, so the server's input and the bot see a ball to
// serve and nothing it touches on its stand ends a rally.
class BallWaitsForServe : public engine::Component {
protected:
    void Start() override {
        if (auto* ball = gameObject().GetComponent<IBall>()) ball->SetIsPlaying(false);
    }
};
