#pragma once
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Templates.h"

// A character template of the offline match: what it builds, the character it shows and
// the rotation its instances are created with.
struct CharacterTemplate {
    engine::Template tpl;
    std::string characterShortCode;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
