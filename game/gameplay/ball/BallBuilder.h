#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Ball;

// Puts together a match ball object: a continuous dynamic body, a sphere that bounces by
// its own bounciness, the contact relays, the logger and the Ball itself.
class BallBuilder {
public:
    struct Settings {
        float radius = 0.037f;  // a pickleball is 74 mm across
        float mass = 0.026f;
        float bounciness = 0.6f;
        float friction = 0.2f;
        float drag = 0.0f;
        bool showLogMessages = false;
        glm::vec3 initialPosition{0.0f, 1.0f, 0.0f};
        // The ball component; a networked ball adds its own variant here. Empty: Ball.
        std::function<Ball*(engine::GameObject&)> addBall;
    };

    static Ball* Build(const Settings& settings, const std::string& name = "Ball", engine::Transform* parent = nullptr);
    static Ball* Build() { return Build(Settings{}); }
    // Fills an existing root (a template's) with the ball.
    static Ball* BuildOn(engine::GameObject& root, const Settings& settings);
};
