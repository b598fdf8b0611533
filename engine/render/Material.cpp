/*
 * Builds a named material of one colour; texture, offset, scale and lighting keep their defaults.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Colored(std::string name, const glm::vec4& color) {
    auto material = std::make_shared<Material>();
    material->name = std::move(name);
    material->color = color;
    return material;
}

}  // namespace engine
