#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A directional light shining along its object's forward (+z).
class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
};

}  // namespace engine
