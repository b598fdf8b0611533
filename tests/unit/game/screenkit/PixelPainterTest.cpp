/*
 * Checks the pixel painter in two ways: edge coverage against a slower count made here, and the
 * mixing of a half-transparent fill with the colour beneath. CoverageByte tests sixteen points in
 * a pixel through the shape's own Contains, and Fill must arrive at the same alpha byte for each
 * pixel of the canvas.
 */
#include "game/screenkit/PixelPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
using P = PixelPainter;

// Coverage of every pixel counted over the whole canvas, with no bounds to skip by.
int CoverageByte(const P::Shape& shape, int x, int y, int width, int height) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            // Samples lie at the centres of a 4 by 4 grid within the pixel, scaled to canvas units
            // from 0 to 1. In column 0 of a canvas 37 wide, the first is at 0.125 / 37.
            glm::vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) / static_cast<float>(width),
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) / static_cast<float>(height)};
            if (shape.Contains(p)) ++inside;
        }
    }
    // Halves round up: 8 of 16 samples give 127.5, which becomes 128. The painter has to round the
    // same way to match.
    return static_cast<int>(std::lround(static_cast<float>(inside) / 16.0f * 255.0f));
}
}  // namespace

// Filling looks only inside a shape's bounds; it must still cover every pixel the shape touches.
TEST(PixelPainter, FillCoversExactlyWhatTheShapeContains) {
    struct Case {
        std::string name;
        P::Shape shape;
    };
    const Case cases[] = {
        {"disc", P::Disc({0.5f, 0.5f}, 0.3f)},
        {"disc past the edge", P::Disc({0.95f, 0.02f}, 0.2f)},
        {"ellipse", P::Ellipse({0.4f, 0.6f}, {0.3f, 0.1f})},
        {"ring", P::Ring({0.5f, 0.47f}, 0.34f, 0.29f)},
        {"box", P::Box({0.1f, 0.2f}, {0.55f, 0.9f})},
        {"rounded box", P::RoundedBox({0.30f, 0.72f}, {0.70f, 0.86f}, 0.03f)},
        {"diagonal segment", P::Segment({0.62f, 0.18f}, {0.30f, 0.5f}, 0.085f)},
        {"polygon", P::Polygon({{0.30f, 0.18f}, {0.82f, 0.5f}, {0.30f, 0.82f}})},
        {"empty polygon", P::Polygon({})},
        {"minus", P::Minus(P::Ellipse({0.5f, 0.92f}, {0.34f, 0.38f}), P::Box({0.0f, 0.88f}, {1.0f, 1.0f}))},
        {"both", P::Both(P::Ellipse({0.5f, 1.02f}, {0.36f, 0.30f}), P::Disc({0.5f, 0.5f}, 0.5f))},
        {"whole canvas", P::Box({0.0f, 0.0f}, {1.0f, 1.0f})},
    };
    const int width = 37, height = 23;  // odd sizes: samples never line up with the shapes' edges
    for (const Case& c : cases) {
        P painter(width, height);
        // Opaque white on an empty canvas leaves the coverage itself in the alpha channel, so the
        // two bytes can be compared directly.
        painter.Fill(c.shape, glm::vec4(1.0f));
        auto texture = painter.ToTexture(c.name);
        int mismatches = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Pixels are stored row by row with four bytes each, and alpha is the last of the
                // four.
                int alpha = texture->image().pixels[(static_cast<size_t>(y) * width + x) * 4 + 3];
                if (alpha != CoverageByte(c.shape, x, y, width, height)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.name;
    }
}

TEST(PixelPainter, LaterFillsBlendOverEarlierOnes) {
    P painter(4);
    painter.Fill(P::Box({0.0f, 0.0f}, {1.0f, 1.0f}), {1.0f, 0.0f, 0.0f, 1.0f});
    painter.Fill(P::Box({0.0f, 0.0f}, {0.5f, 1.0f}), {0.0f, 0.0f, 1.0f, 0.5f});
    // Plain auto copies the image, so the pointers below stay valid after the temporary texture is
    // gone.
    auto image = painter.ToTexture("blend")->image();
    const uint8_t* left = &image.pixels[0];
    const uint8_t* right = &image.pixels[3 * 4];
    // Blue at half alpha over opaque red gives 255 * 0.5 = 127.5 in both channels, stored as 128,
    // and alpha stays full. The right-hand pixel, fourth in the row, lies outside the second box
    // and keeps its pure red.
    EXPECT_EQ(left[0], 128);
    EXPECT_EQ(left[2], 128);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[0], 255);
    EXPECT_EQ(right[2], 0);
}
