#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Image.h"

namespace engine {

// A picture for materials and UI images. Renderers upload it on first use.
class Texture {
public:
    std::string name;
    Image image;
    bool repeat = true;      // wrap when the material's offset scrolls
    uint64_t revision = 1;   // bumped when the pixels change

    static std::shared_ptr<Texture> FromImage(std::string name, Image image);
    // A width x height texture of one colour (r, g, b, a in 0..255).
    static std::shared_ptr<Texture> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};

}  // namespace engine
