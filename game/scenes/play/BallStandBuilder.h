#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

// Draws the stand the ball waits on before the first serve so that it reads as one: a round
// foot on the ground, a thin post and a small cup with prongs that holds the ball, in the
// greys of a piece of court equipment. It only draws; the stand's collider is the caller's.
class BallStandBuilder {
public:
    // `stand` is centred on the stand's volume of `size`: its foot on the ground, its top where
    // the ball rests.
    static void Build(engine::GameObject& stand, const glm::vec3& size);
};
