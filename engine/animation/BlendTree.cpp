#include "engine/animation/BlendTree.h"

#include <algorithm>
#include <limits>

namespace engine {

std::vector<float> BlendTree::Weights(const glm::vec2& point) const {
    std::vector<float> weights;
    Weights(point, weights);
    return weights;
}

void BlendTree::Weights(const glm::vec2& point, std::vector<float>& weights) const {
    const size_t n = children.size();
    weights.assign(n, 0.0f);
    if (n == 0) return;
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        float h = 1.0f;
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            glm::vec2 edge = children[j].position - children[i].position;
            float length2 = glm::dot(edge, edge);
            if (length2 <= 0.0f) continue;
            h = std::min(h, 1.0f - glm::dot(point - children[i].position, edge) / length2);
        }
        weights[i] = std::max(0.0f, h);
        sum += weights[i];
    }
    if (sum <= 0.0f) {
        // Outside every band: the nearest clip plays alone.
        size_t nearest = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < n; ++i) {
            glm::vec2 d = point - children[i].position;
            if (glm::dot(d, d) < best) {
                best = glm::dot(d, d);
                nearest = i;
            }
        }
        weights[nearest] = 1.0f;
        return;
    }
    for (float& w : weights) w /= sum;
}

}  // namespace engine
