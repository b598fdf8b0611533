#pragma once
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Keeps a high ball in the match camera's picture, below the scoreboard at its top: how far
// to tilt the camera up and how much to widen its view for a ball at a given place. The tilt
// never takes the local player's feet out of the bottom of the picture; what it cannot do
// the wider view does.
class HighBallFraming {
public:
    // Places in the picture on its -1 (bottom) .. 1 (top) scale of height.
    static constexpr float BallTopLimit = 0.62f;
    static constexpr float FeetBottomLimit = -0.9f;
    // Degrees.
    static constexpr float MaxTilt = 15.0f;
    static constexpr float MaxWiden = 20.0f;

    struct Adjustment {
        float tilt = 0.0f;   // degrees of pitch upwards
        float widen = 0.0f;  // degrees added to the vertical field of view
    };

    // For a camera at `position` turned by `rotation` (before any adjustment) with a vertical
    // field of `fieldOfView` degrees; `feet` is the local player's ground point, if followed.
    static Adjustment For(const glm::vec3& position, const glm::quat& rotation, float fieldOfView, const glm::vec3& ball,
                          const std::optional<glm::vec3>& feet);
};
