#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "game/base/vocabulary/TeamType.h"

// A hit as the hitter's own client saw it: the rally, when on the match clock, where the
// ball met the swing, where the hitter stood, whether it stood in the kitchen and how often
// the ball had bounced since the last shot.
struct ShotClaim {
    std::int32_t rally = 0;
    TeamType side = TeamType::Team_A;
    double atMs = 0.0;
    glm::vec3 contact{0.0f};
    glm::vec3 hitterPosition{0.0f};
    bool inKitchen = false;
    std::int32_t bounceCount = 0;
};

// Where the referee's ball was at a moment of the match clock.
struct BallSample {
    double atMs = 0.0;
    glm::vec3 position{0.0f};
    std::int32_t bounceCount = 0;
    TeamType lastHitter = TeamType::Team_A;
    bool live = false;
    std::int32_t rally = 0;
};

// Where the referee saw a player at a moment of the match clock.
struct PlayerSample {
    double atMs = 0.0;
    glm::vec3 position{0.0f};
    bool inKitchen = false;
};
