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
    // A region of the unit square. Plain data rather than a callable, so filling tests
    // samples without an indirect call each and only inside the region's bounds.
    class Shape {
    public:
        bool Contains(glm::vec2 p) const;
        bool operator()(glm::vec2 p) const { return Contains(p); }
        // For the samples inside [low, high]: 1 when the shape holds them all for certain,
        // 0 when it holds none for certain, -1 when each must be tested.
        int Classify(glm::vec2 low, glm::vec2 high) const;
        // No sample outside these lies inside the shape.
        glm::vec2 boundsMin() const { return min_; }
        glm::vec2 boundsMax() const { return max_; }

    private:
        friend class PixelPainter;
        enum class Kind { Disc, Ellipse, Ring, Box, RoundedBox, Segment, Polygon, Minus, Both };
        Kind kind_ = Kind::Box;
        glm::vec2 a_{0.0f}, b_{0.0f};
        float r1_ = 0.0f, r2_ = 0.0f;
        std::shared_ptr<const std::vector<glm::vec2>> points_;
        std::shared_ptr<const Shape> left_, right_;
        glm::vec2 min_{0.0f}, max_{0.0f};
    };

    explicit PixelPainter(int size) : PixelPainter(size, size) {}
    PixelPainter(int width, int height);

    void Fill(const Shape& shape, const glm::vec4& color);
    engine::Image ToImage() const;
    std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const;
    // A texture painted by `paint` on a width x height painter when its pixels are first read.
    static std::shared_ptr<engine::Texture> Painted(const std::string& name, int width, int height,
                                                    std::function<void(PixelPainter&)> paint);

    static Shape Disc(glm::vec2 centre, float radius);
    static Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
    static Shape Ring(glm::vec2 centre, float outer, float inner);
    static Shape Box(glm::vec2 min, glm::vec2 max);
    static Shape RoundedBox(glm::vec2 min, glm::vec2 max, float radius);
    static Shape Segment(glm::vec2 a, glm::vec2 b, float halfWidth);
    static Shape Polygon(std::vector<glm::vec2> points);
    // Inside a but not inside b.
    static Shape Minus(Shape a, Shape b);
    // Inside both a and b.
    static Shape Both(Shape a, Shape b);

private:
    int width_, height_;
    std::vector<glm::vec4> pixels_;
};
