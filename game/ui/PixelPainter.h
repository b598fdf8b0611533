#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

// Paints small pictures in code: shapes in a unit square (x right, y down), each filled with
// a colour over what is already there, smoothed by 4x4 samples a pixel.
class PixelPainter {
public:
    using Shape = std::function<bool(glm::vec2)>;

    explicit PixelPainter(int size) : PixelPainter(size, size) {}
    PixelPainter(int width, int height);

    void Fill(const Shape& shape, const glm::vec4& color);
    std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const;

    static Shape Disc(glm::vec2 centre, float radius);
    static Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
    static Shape Ring(glm::vec2 centre, float outer, float inner);
    static Shape Box(glm::vec2 min, glm::vec2 max);
    static Shape RoundedBox(glm::vec2 min, glm::vec2 max, float radius);
    static Shape Segment(glm::vec2 a, glm::vec2 b, float halfWidth);
    static Shape Polygon(std::vector<glm::vec2> points);
    static Shape Minus(Shape a, Shape b);

private:
    int width_, height_;
    std::vector<glm::vec4> pixels_;
};
