/*
 * Turns a point on the parameter plane into one weight per child clip. The edges between the
 * children are cached and rebuilt when a position or the child count changes. Const calls write
 * that cache, so one tree must not be weighed on two threads at once.
 */
#include "engine/animation/BlendTree.h"

#include <algorithm>
#include <limits>

namespace engine {

std::vector<float> BlendTree::Weights(const glm::vec2& point) const {
    std::vector<float> weights;
    Weights(point, weights);
    return weights;
}

const BlendTree::Edges& BlendTree::EdgesNow() const {
    const size_t n = children.size();
    bool same = edges_.points.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = edges_.points[i] == children[i].position;
    if (same) return edges_;
    edges_.points.resize(n);
    edges_.edge.assign(n * n, glm::vec2(0.0f));
    edges_.length2.assign(n * n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        edges_.points[i] = children[i].position;
        for (size_t j = 0; j < n; ++j) {
            glm::vec2 edge = children[j].position - children[i].position;
            edges_.edge[i * n + j] = edge;
            edges_.length2[i * n + j] = glm::dot(edge, edge);
        }
    }
    return edges_;
}

void BlendTree::Weights(const glm::vec2& point, std::vector<float>& weights) const {
    const size_t n = children.size();
    weights.assign(n, 0.0f);
    if (n == 0) return;
    const Edges& edges = EdgesNow();
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        float h = 1.0f;
        const glm::vec2 fromChild = point - children[i].position;
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            float length2 = edges.length2[i * n + j];
            // Children on the same point have no edge to project on, and dividing by zero is
            // avoided.
            if (length2 <= 0.0f) continue;
            // With children at (0,0) and (1,0) and the point (0.25,0), the first gets 1 - 0.25 =
            // 0.75 and the second 1 - 0.75 = 0.25.
            h = std::min(h, 1.0f - glm::dot(fromChild, edges.edge[i * n + j]) / length2);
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
    // Three or more bands can overlap and add up to more than 1.
    for (float& w : weights) w /= sum;
}

}  // namespace engine
