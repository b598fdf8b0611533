/*
 * Remembers which side of a vertical plane a position lies on and pushes later positions back to
 * that side, Clearance away from the plane.
 */
#include "game/gameplay/players/controller/OwnSideOfNet.h"

#include "engine/core/Transform.h"

void OwnSideOfNet::TakeSideOf(const glm::vec3& position, const engine::Transform* courtCentre) {
    side_ = 0.0f;
    if (!courtCentre) return;
    glm::vec3 normal = courtCentre->forward();
    normal.y = 0.0f;
    if (glm::length(normal) < 1e-5f) return;
    netNormal_ = glm::normalize(normal);
    netPoint_ = courtCentre->position();
    float along = glm::dot(position - netPoint_, netNormal_);
    if (along > 0.0f) side_ = 1.0f;
    else if (along < 0.0f) side_ = -1.0f;
}

glm::vec3 OwnSideOfNet::Keep(const glm::vec3& position) const {
    if (side_ == 0.0f) return position;
    float distance = side_ * glm::dot(position - netPoint_, netNormal_);
    if (distance >= Clearance) return position;
    // On side +1, a position 0.1 past the net has distance -0.1 and moves 0.4 along the normal,
    // ending 0.3 inside its own side.
    return position + netNormal_ * (side_ * (Clearance - distance));
}
