#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// How a surface looks: a colour, optionally a texture whose offset can scroll.
class Material {
public:
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> texture;
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    bool unlit = false;

    static std::shared_ptr<Material> Colored(std::string name, const glm::vec4& color);
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

}  // namespace engine
