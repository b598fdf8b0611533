#pragma once
#include <glm/glm.hpp>

// The flight of a ball under gravity and drag, stepped the way the physics steps a body:
// gravity changes the velocity, drag then scales it by e^(-drag x step), and the body moves
// by the new velocity. Used to show where a shot will land before it is played.
class BallFlight {
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;
    float step = 0.02f;
    // Height of the ball's centre when it touches the ground (its radius).
    float contactHeight = 0.0f;
    // Flights longer than this are cut off where they are.
    float maxSeconds = 10.0f;

    // The point on the ground (y = 0) below the ball's centre when it first comes down to
    // contactHeight; where the flight was cut off when it never does.
    glm::vec3 FirstGroundContact(glm::vec3 position, glm::vec3 velocity) const;
    // Moves a ball in flight on by `steps` physics steps exactly as the physics does (the
    // ground is not looked at).
    void Advance(glm::vec3& position, glm::vec3& velocity, int steps) const;
};
