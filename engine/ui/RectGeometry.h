#pragma once
#include <glm/glm.hpp>

namespace engine::ui {

// Where a rect lies on screen: its size in canvas units and the map from its local
// coordinates (origin at the pivot) to screen pixels.
struct RectGeometry {
    glm::mat3 toScreen{1.0f};
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};

    glm::vec2 min() const { return -pivot * size; }
    glm::vec2 max() const { return (glm::vec2(1.0f) - pivot) * size; }
    glm::vec2 center() const { return (glm::vec2(0.5f) - pivot) * size; }
    glm::vec2 ToScreen(glm::vec2 local) const { return glm::vec2(toScreen * glm::vec3(local, 1.0f)); }
    glm::vec2 ToLocal(glm::vec2 screen) const { return glm::vec2(glm::inverse(toScreen) * glm::vec3(screen, 1.0f)); }
    bool Contains(glm::vec2 screen) const {
        glm::vec2 p = ToLocal(screen), lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    // A point of the rect given as 0..1 across and up.
    glm::vec2 LocalAt(glm::vec2 normalised) const { return min() + normalised * size; }
};

}  // namespace engine::ui
