#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/base/vocabulary/TeamType.h"

namespace engine {
class AudioClip;
}

// The match's own effects on the sound manager's effects channel: the paddle on every shot
// and serve, the bounce on every ground contact of the live ball.
class MatchSounds : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> paddleHit;
    std::shared_ptr<engine::AudioClip> ballBounce;
    float paddleHitVolume = 0.9f;
    float bounceVolume = 0.6f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBallHit(TeamType hitter);
    void OnBounce();
};
