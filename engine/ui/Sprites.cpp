/*
 * Paints white pictures whose shape lies only in the alpha channel. Each shape is a function
 * giving the coverage at a point, and FromCoverage samples it once per pixel. The functions
 * capture by value because they can run after their maker has returned.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// The pixels are made on first read, so a run that never draws never pays for them.
std::shared_ptr<Texture> FromCoverage(const char* name, int w, int h, auto coverage) {
    auto texture = Texture::Painted(name, [w, h, coverage] {
        Image image;
        image.width = w;
        image.height = h;
        image.pixels.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t i = (static_cast<size_t>(y) * w + x) * 4;
                // Samples at the pixel's centre, hence the half.
                float a = std::clamp(coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
                image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 255;
                image.pixels[i + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
            }
        }
        return image;
    });
    texture->repeat = false;
    return texture;
}

}  // namespace

std::shared_ptr<Texture> Sprites::Circle(int diameter, float thickness) {
    float r = static_cast<float>(diameter) * 0.5f;
    float inner = r * (1.0f - std::clamp(thickness, 0.0f, 1.0f));
    return FromCoverage("circle", diameter, diameter, [=](float x, float y) {
        float d = std::hypot(x - r, y - r);
        float outside = std::clamp(r - d, 0.0f, 1.0f);
        // A full disc skips the hole test: at the centre d is near 0, which would leave a faint
        // dot there.
        float hole = thickness >= 1.0f ? 1.0f : std::clamp(d - inner, 0.0f, 1.0f);
        return outside * hole;
    });
}

std::shared_ptr<Texture> Sprites::RoundedRectangle(int width, int height, int radius) {
    float w = static_cast<float>(width), h = static_cast<float>(height), rr = static_cast<float>(radius);
    return FromCoverage("rounded rectangle", width, height, [=](float x, float y) {
        // The nearest point of the rectangle inset by the radius; only corners measure a diagonal
        // distance. The radius may be at most half of either side, or the clamp bounds cross.
        float cx = std::clamp(x, rr, w - rr), cy = std::clamp(y, rr, h - rr);
        return rr - std::hypot(x - cx, y - cy) + 0.5f;
    });
}

}  // namespace engine::ui
