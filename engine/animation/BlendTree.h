#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

// Clips placed on a plane spanned by two float parameters; the parameters' point picks
// their weights by gradient-band interpolation (a clip has full weight on its own point,
// and weights fall off linearly towards each neighbour).
struct BlendTree {
    struct Child {
        std::shared_ptr<const AnimationClip> clip;
        glm::vec2 position{0.0f};
    };
    int parameterX = -1;
    int parameterY = -1;
    std::vector<Child> children;

    // One weight per child, summing to 1.
    std::vector<float> Weights(const glm::vec2& point) const;
    // The same into a buffer the caller keeps, so a pose each frame allocates nothing.
    void Weights(const glm::vec2& point, std::vector<float>& weights) const;

private:
    // The edges between every two children's points, kept until the points move.
    struct Edges {
        std::vector<glm::vec2> points;
        std::vector<glm::vec2> edge;  // [i * n + j]: from child i to child j
        std::vector<float> length2;
    };
    const Edges& EdgesNow() const;
    mutable Edges edges_;
};

}  // namespace engine
