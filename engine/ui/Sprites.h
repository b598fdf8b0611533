#pragma once
#include <memory>

#include "engine/render/Texture.h"

namespace engine::ui {

// Pictures drawn in code for widgets: white, so an image's colour tints them.
class Sprites {
public:
    // A disc with a soft edge; a ring when thickness is below 1 (the ring's share of the radius).
    static std::shared_ptr<Texture> Circle(int diameter = 128, float thickness = 1.0f);
    // A rectangle with rounded corners (radius in pixels of the picture).
    static std::shared_ptr<Texture> RoundedRectangle(int width = 256, int height = 96, int radius = 24);
};

}  // namespace engine::ui
