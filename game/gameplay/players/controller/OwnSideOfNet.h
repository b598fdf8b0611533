#pragma once
#include <glm/glm.hpp>

namespace engine {
class Transform;
}

// Keeps a character on its own side of the net. The net stands across the court at the
// court-centre marker, square to the marker's forward axis; a character's own side is the
// one it was last put on by the match (its start spot or its rally spot). Characters are
// moved kinematically, so nothing physical stops them at the net.
class OwnSideOfNet {
public:
    // How close to the net's plane a character may come (world units).
    static constexpr float Clearance = 0.3f;

    // Remembers the side of the net that position lies on; a position on the net itself or
    // a court without a centre marker leaves the character free.
    void TakeSideOf(const glm::vec3& position, const engine::Transform* courtCentre);
    // The position, moved back square to the net when it lies past the clearance.
    glm::vec3 Keep(const glm::vec3& position) const;

private:
    glm::vec3 netPoint_{0.0f};
    glm::vec3 netNormal_{0.0f, 0.0f, 1.0f};
    float side_ = 0.0f;  // -1 or +1 along netNormal_, 0 when free
};
