/*
 * Works out the tilt and widening that bring a high ball back under a height limit in the picture.
 * Tilt is used first, up to what the feet and MaxTilt allow, and only the remainder becomes a
 * wider view.
 */
#include "game/match/camera/HighBallFraming.h"

#include <algorithm>
#include <cmath>

namespace {

// Angle above the camera's line of sight, in radians, of a point in front of it.
float Elevation(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& point) {
    const glm::vec3 d = point - position;
    return std::atan2(glm::dot(d, rotation * glm::vec3(0.0f, 1.0f, 0.0f)), glm::dot(d, rotation * glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace

HighBallFraming::Adjustment HighBallFraming::For(const glm::vec3& position, const glm::quat& rotation, float fieldOfView,
                                                 const glm::vec3& ball, const std::optional<glm::vec3>& feet) {
    Adjustment adjustment;
    // A ball level with or behind the camera gets no adjustment.
    if (glm::dot(ball - position, rotation * glm::vec3(0.0f, 0.0f, 1.0f)) <= 0.0f) return adjustment;
    const float halfView = glm::radians(fieldOfView) * 0.5f;
    const float ballElevation = Elevation(position, rotation, ball);
    const float highestAllowed = std::atan(BallTopLimit * std::tan(halfView));
    if (ballElevation <= highestAllowed) return adjustment;

    float room = glm::radians(MaxTilt);
    // With a 60 degree view the feet may sit about 27.5 degrees below the line of sight, so feet
    // at 20 below leave 7.5 of tilt.
    if (feet) room = std::atan(-FeetBottomLimit * std::tan(halfView)) + Elevation(position, rotation, *feet);
    const float tilt = std::clamp(std::min(ballElevation - highestAllowed, room), 0.0f, glm::radians(MaxTilt));
    adjustment.tilt = glm::degrees(tilt);

    const float left = ballElevation - tilt;
    if (left > highestAllowed) {
        // Continuing at 60 degrees: 25 left over needs a half view of about 37, so the view widens
        // by about 14.
        const float neededHalfView = std::atan(std::tan(left) / BallTopLimit);
        adjustment.widen = std::clamp(glm::degrees(2.0f * (neededHalfView - halfView)), 0.0f, MaxWiden);
    }
    return adjustment;
}
