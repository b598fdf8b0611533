/*
 * Paints shapes into a row-by-row buffer of float colours and converts it to an 8-bit texture. A
 * shape is a function that tells whether a point of the unit square lies inside it; Fill samples
 * it for each pixel and blends the colour over earlier fills, so the order of calls decides what
 * lies on top.
 */
#include "game/ui/PixelPainter.h"

#include <algorithm>
#include <cmath>

// Starts fully transparent. Width is widened before multiplying, so the product is not computed in
// int.
PixelPainter::PixelPainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, glm::vec4(0.0f)) {}

void PixelPainter::Fill(const Shape& shape, const glm::vec4& color) {
    constexpr int kSamples = 4;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4x4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    glm::vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(width_),
                                (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(height_)};
                    if (shape(p)) ++inside;
                }
            }
            if (inside == 0) continue;
            // Coverage scales the alpha: 8 of 16 samples inside an opaque shape give 0.5.
            float a = color.w * static_cast<float>(inside) / (kSamples * kSamples);
            glm::vec4& dst = pixels_[static_cast<size_t>(y) * width_ + x];
            float outA = a + dst.w * (1.0f - a);
            // Colours are not premultiplied, hence the division by the new alpha. Alpha 0.5 over
            // 0.5 gives 0.75, with the new colour weighing two thirds. The test avoids dividing by
            // zero.
            glm::vec3 rgb = outA > 0.0f ? (glm::vec3(color) * a + glm::vec3(dst) * dst.w * (1.0f - a)) / outA : glm::vec3(0.0f);
            dst = glm::vec4(rgb, outA);
        }
    }
}

std::shared_ptr<engine::Texture> PixelPainter::ToTexture(const std::string& name) const {
    engine::Image image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            image.pixels[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i][c], 0.0f, 1.0f) * 255.0f));
        }
    }
    auto texture = engine::Texture::FromImage(name, std::move(image));
    texture->repeat = false;
    return texture;
}

// Distances are in unit coordinates, so a picture that is not square stretches the disc into an
// ellipse.
PixelPainter::Shape PixelPainter::Disc(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::distance(p, centre) <= radius; };
}

PixelPainter::Shape PixelPainter::Ellipse(glm::vec2 centre, glm::vec2 radii) {
    return [=](glm::vec2 p) {
        glm::vec2 d = (p - centre) / radii;
        return glm::dot(d, d) <= 1.0f;
    };
}

PixelPainter::Shape PixelPainter::Ring(glm::vec2 centre, float outer, float inner) {
    return [=](glm::vec2 p) {
        float d = glm::distance(p, centre);
        return d <= outer && d >= inner;
    };
}

PixelPainter::Shape PixelPainter::Box(glm::vec2 min, glm::vec2 max) {
    return [=](glm::vec2 p) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; };
}

PixelPainter::Shape PixelPainter::RoundedBox(glm::vec2 min, glm::vec2 max, float radius) {
    return [=](glm::vec2 p) {
        // The nearest point of the box shrunk by the radius; beyond a corner, the distance to it
        // rounds that corner. The radius must not exceed half the shorter side, or the clamp
        // limits cross.
        glm::vec2 c = glm::clamp(p, min + radius, max - radius);
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && glm::distance(p, c) <= radius;
    };
}

PixelPainter::Shape PixelPainter::Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
    return [=](glm::vec2 p) {
        glm::vec2 ab = b - a;
        // The lower bound keeps a segment of zero length from dividing by zero; it becomes a disc.
        float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        return glm::distance(p, a + ab * t) <= halfWidth;
    };
}

PixelPainter::Shape PixelPainter::Polygon(std::vector<glm::vec2> points) {
    return [points = std::move(points)](glm::vec2 p) {
        bool inside = false;
        // Even-odd rule: each edge crossed to the right of the point flips the result. Starting j
        // at the last point closes the outline, and horizontal edges fail the first test, so b.y -
        // a.y is never zero.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 &a = points[i], &b = points[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}

PixelPainter::Shape PixelPainter::Minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return a(p) && !b(p); };
}
