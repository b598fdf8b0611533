#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Image.h"

namespace engine {

// A picture for materials and UI images. Renderers upload it on first use. A painted texture
// makes its pixels only when something first reads them, so a run that never draws (headless)
// never pays for them.
class Texture {
public:
    std::string name;
    bool repeat = true;      // wrap when the material's offset scrolls
    uint64_t revision = 1;   // bumped when the pixels change

    static std::shared_ptr<Texture> FromImage(std::string name, Image image);
    static std::shared_ptr<Texture> Painted(std::string name, std::function<Image()> paint);
    // A width x height texture of one colour (r, g, b, a in 0..255).
    static std::shared_ptr<Texture> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    const Image& image() const;

private:
    mutable Image image_;
    mutable std::function<Image()> paint_;
};

}  // namespace engine
