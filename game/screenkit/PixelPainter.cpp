/*
 * Shape factories record a shape's parameters with a bounding box, and Fill uses that box to limit
 * the pixels it visits. For each pixel it asks Classify about the whole group of samples and falls
 * back to Contains, sample by sample, only when the answer is undecided. Coverage scales the
 * colour's alpha, and the result is blended over the float pixels, so the order of Fill calls
 * decides what lies on top. ToImage finally rounds the pixels to bytes. A shape's bounds, Classify
 * and Contains must agree, or parts of it are cut off or wrongly filled.
 */
#include "game/screenkit/PixelPainter.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSamples = 4;

// Sample x of pixel column x, as the fill computes it; the bounds test uses the same formula.
float SampleCoordinate(int pixel, int sample, int extent) {
    // Samples sit at the centres of quarter pixels: on an extent of 64, pixel 10 is sampled at
    // 10.125, 10.375, 10.625 and 10.875, each divided by 64.
    return (static_cast<float>(pixel) + (static_cast<float>(sample) + 0.5f) / kSamples) / static_cast<float>(extent);
}

// The pixel range [first, last) whose samples can fall inside [low, high], with one pixel of
// slack each side so rounding in the shapes' formulas can never cut a sample off.
void PixelRange(float low, float high, int extent, int& first, int& last) {
    float scaled = static_cast<float>(extent);
    // Written as a negation so that NaN bounds are caught along with inverted ones, such as those
    // of an empty polygon or of two shapes that do not overlap.
    if (!(low <= high)) {
        first = last = 0;
        return;
    }
    // Clamping comes before the casts, since converting a float too large for an int is undefined.
    low = std::clamp(low, -1.0f, 2.0f);
    high = std::clamp(high, -1.0f, 2.0f);
    // For 0.25 to 0.5 on an extent of 64 this gives first 15 and last 34, around the covered
    // pixels 16 to 31.
    first = std::clamp(static_cast<int>(std::floor(low * scaled)) - 1, 0, extent);
    last = std::clamp(static_cast<int>(std::ceil(high * scaled)) + 2, 0, extent);
}
}  // namespace

bool PixelPainter::Shape::Contains(glm::vec2 p) const {
    switch (kind_) {
        case Kind::Disc: return glm::distance(p, a_) <= r1_;
        case Kind::Ellipse: {
            // Dividing by the radii turns the ellipse into a unit circle. A zero radius yields
            // infinity or NaN, and the comparison then fails, so nothing is inside.
            glm::vec2 d = (p - a_) / b_;
            return glm::dot(d, d) <= 1.0f;
        }
        case Kind::Ring: {
            float d = glm::distance(p, a_);
            return d <= r1_ && d >= r2_;
        }
        case Kind::Box: return p.x >= a_.x && p.x <= b_.x && p.y >= a_.y && p.y <= b_.y;
        case Kind::RoundedBox: {
            // c is the nearest point of the box shrunk by the radius. With a unit box and radius
            // 0.2, p = (0.05, 0.05) gives c = (0.2, 0.2) at distance 0.212, so the corner is cut.
            // The radius must not exceed half the shorter side, or the clamp limits cross.
            glm::vec2 c = glm::clamp(p, a_ + r1_, b_ - r1_);
            return p.x >= a_.x && p.x <= b_.x && p.y >= a_.y && p.y <= b_.y && glm::distance(p, c) <= r1_;
        }
        case Kind::Segment: {
            glm::vec2 ab = b_ - a_;
            // Clamping t to the ends gives round caps. The floor on the divisor turns a
            // zero-length segment into a disc instead of dividing by zero.
            float t = std::clamp(glm::dot(p - a_, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
            return glm::distance(p, a_ + ab * t) <= r1_;
        }
        case Kind::Polygon: {
            const std::vector<glm::vec2>& points = *points_;
            bool inside = false;
            // Even-odd crossing test: j trails i and starts at the last point, so the closing edge
            // is included. With no points the wrapped j is never used.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const glm::vec2 &a = points[i], &b = points[j];
                // The first test counts a vertex level with p for only one side, and rejects
                // horizontal edges before the division by their zero height.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside;
        }
        case Kind::Minus: return left_->Contains(p) && !right_->Contains(p);
        case Kind::Both: return left_->Contains(p) && right_->Contains(p);
    }
    return false;
}

namespace {
// Far more than the rounding of any shape's formula, far less than a sample's spacing.
constexpr float kCertain = 1e-4f;

// Zero when the centre itself lies within the cell.
float NearestDistance(glm::vec2 centre, glm::vec2 low, glm::vec2 high) {
    return glm::length(glm::clamp(centre, low, high) - centre);
}

// The farthest point of a rectangle is a corner, found by taking the larger offset on each axis.
float FarthestDistance(glm::vec2 centre, glm::vec2 low, glm::vec2 high) {
    glm::vec2 far{std::max(std::abs(low.x - centre.x), std::abs(high.x - centre.x)),
                  std::max(std::abs(low.y - centre.y), std::abs(high.y - centre.y))};
    return glm::length(far);
}
}  // namespace

// Answers 1 and 0 must be certain, because Fill then skips Contains; -1 is always acceptable and
// only costs the sample tests.
int PixelPainter::Shape::Classify(glm::vec2 low, glm::vec2 high) const {
    switch (kind_) {
        case Kind::Disc: {
            if (FarthestDistance(a_, low, high) <= r1_ - kCertain) return 1;
            if (NearestDistance(a_, low, high) > r1_ + kCertain) return 0;
            return -1;
        }
        case Kind::Ring: {
            float nearest = NearestDistance(a_, low, high), farthest = FarthestDistance(a_, low, high);
            // With outer 0.4 and inner 0.3, a cell spanning distances 0.32 to 0.38 is inside, one
            // from 0.1 to 0.2 lies in the hole, and one from 0.28 to 0.32 is undecided.
            if (farthest <= r1_ - kCertain && nearest >= r2_ + kCertain) return 1;
            if (nearest > r1_ + kCertain || farthest < r2_ - kCertain) return 0;
            return -1;
        }
        case Kind::Ellipse: {
            // In the ellipse's own units it is the unit disc.
            glm::vec2 scale = glm::abs(b_);
            if (scale.x <= 0.0f || scale.y <= 0.0f) return -1;
            glm::vec2 l = (low - a_) / scale, h = (high - a_) / scale;
            // Distances here are measured in radii rather than picture units, hence a margin of
            // its own instead of kCertain.
            if (FarthestDistance(glm::vec2(0.0f), l, h) <= 1.0f - 1e-3f) return 1;
            if (NearestDistance(glm::vec2(0.0f), l, h) > 1.0f + 1e-3f) return 0;
            return -1;
        }
        case Kind::Segment: {
            // A thick segment is convex: its four corners inside puts the whole cell inside.
            glm::vec2 ab = b_ - a_;
            float length2 = std::max(glm::dot(ab, ab), 1e-9f);
            bool all = true;
            for (glm::vec2 corner : {low, high, glm::vec2(low.x, high.y), glm::vec2(high.x, low.y)}) {
                float t = std::clamp(glm::dot(corner - a_, ab) / length2, 0.0f, 1.0f);
                all = all && glm::distance(corner, a_ + ab * t) <= r1_ - kCertain;
            }
            if (all) return 1;
            // Only the bounding box is tested, so empty cells beside a slanted segment may still
            // come out undecided.
            if (high.x < min_.x - kCertain || low.x > max_.x + kCertain || high.y < min_.y - kCertain ||
                low.y > max_.y + kCertain)
                return 0;
            return -1;
        }
        case Kind::Box:
            if (low.x >= a_.x + kCertain && high.x <= b_.x - kCertain && low.y >= a_.y + kCertain && high.y <= b_.y - kCertain)
                return 1;
            // A box not wholly covering the cell shares the bounds test with RoundedBox and
            // Polygon, the kinds that reach default.
            [[fallthrough]];
        default:
            if (high.x < min_.x - kCertain || low.x > max_.x + kCertain || high.y < min_.y - kCertain ||
                low.y > max_.y + kCertain)
                return 0;
            return -1;
        // Being outside the left shape or wholly inside the right one settles the cell as empty;
        // full needs all of the left and none of the right.
        case Kind::Minus: {
            int a = left_->Classify(low, high);
            if (a == 0) return 0;
            int b = right_->Classify(low, high);
            if (b == 1) return 0;
            return a == 1 && b == 0 ? 1 : -1;
        }
        case Kind::Both: {
            int a = left_->Classify(low, high);
            if (a == 0) return 0;
            int b = right_->Classify(low, high);
            if (b == 0) return 0;
            return a == 1 && b == 1 ? 1 : -1;
        }
    }
    return -1;
}

// The size is widened before multiplying to avoid int overflow. Pixels start fully transparent.
PixelPainter::PixelPainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, glm::vec4(0.0f)) {}

void PixelPainter::Fill(const Shape& shape, const glm::vec4& color) {
    int firstX, lastX, firstY, lastY;
    PixelRange(shape.min_.x, shape.max_.x, width_, firstX, lastX);
    PixelRange(shape.min_.y, shape.max_.y, height_, firstY, lastY);
    for (int y = firstY; y < lastY; ++y) {
        for (int x = firstX; x < lastX; ++x) {
            // These corners are the pixel's first and last samples, not its edges, so Classify
            // judges exactly the span that would be sampled.
            glm::vec2 low{SampleCoordinate(x, 0, width_), SampleCoordinate(y, 0, height_)};
            glm::vec2 high{SampleCoordinate(x, kSamples - 1, width_), SampleCoordinate(y, kSamples - 1, height_)};
            int certain = shape.Classify(low, high);
            // A certain 1 counts as all 16 samples; an undecided cell starts at 0 and is counted
            // below.
            int inside = certain < 0 ? 0 : certain * kSamples * kSamples;
            for (int sy = 0; certain < 0 && sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    glm::vec2 p{SampleCoordinate(x, sx, width_), SampleCoordinate(y, sy, height_)};
                    if (shape.Contains(p)) ++inside;
                }
            }
            if (inside == 0) continue;
            // A colour of alpha 0.5 covering 4 of 16 samples contributes 0.125.
            float a = color.w * static_cast<float>(inside) / (kSamples * kSamples);
            glm::vec4& dst = pixels_[static_cast<size_t>(y) * width_ + x];
            float outA = a + dst.w * (1.0f - a);
            // Stored colour is not multiplied by alpha, hence the division: an edge at 0.25 over
            // an empty pixel keeps its full colour with alpha 0.25. The guard covers a transparent
            // colour on an empty pixel.
            glm::vec3 rgb = outA > 0.0f ? (glm::vec3(color) * a + glm::vec3(dst) * dst.w * (1.0f - a)) / outA : glm::vec3(0.0f);
            dst = glm::vec4(rgb, outA);
        }
    }
}

engine::Image PixelPainter::ToImage() const {
    engine::Image image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            // Rounds to the nearest byte, so 0.5 becomes 128.
            image.pixels[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i][c], 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

std::shared_ptr<engine::Texture> PixelPainter::ToTexture(const std::string& name) const {
    auto texture = engine::Texture::FromImage(name, ToImage());
    // Without repeat, sampling at an edge does not blend in the opposite side.
    texture->repeat = false;
    return texture;
}

std::shared_ptr<engine::Texture> PixelPainter::Painted(const std::string& name, int width, int height,
                                                       std::function<void(PixelPainter&)> paint) {
    // The callback owns its copies because it can run after this call returns; whatever paint
    // captures by reference must live until then.
    auto texture = engine::Texture::Painted(name, [width, height, paint = std::move(paint)] {
        PixelPainter painter(width, height);
        paint(painter);
        return painter.ToImage();
    });
    texture->repeat = false;
    return texture;
}

PixelPainter::Shape PixelPainter::Disc(glm::vec2 centre, float radius) {
    Shape s;
    s.kind_ = Shape::Kind::Disc;
    s.a_ = centre;
    s.r1_ = radius;
    s.min_ = centre - radius;
    s.max_ = centre + radius;
    return s;
}

PixelPainter::Shape PixelPainter::Ellipse(glm::vec2 centre, glm::vec2 radii) {
    Shape s;
    s.kind_ = Shape::Kind::Ellipse;
    s.a_ = centre;
    s.b_ = radii;
    // Contains squares the offsets, so negative radii work there; abs keeps the bounds ordered to
    // match.
    s.min_ = centre - glm::abs(radii);
    s.max_ = centre + glm::abs(radii);
    return s;
}

PixelPainter::Shape PixelPainter::Ring(glm::vec2 centre, float outer, float inner) {
    Shape s;
    s.kind_ = Shape::Kind::Ring;
    s.a_ = centre;
    s.r1_ = outer;
    s.r2_ = inner;
    s.min_ = centre - outer;
    s.max_ = centre + outer;
    return s;
}

PixelPainter::Shape PixelPainter::Box(glm::vec2 min, glm::vec2 max) {
    Shape s;
    s.kind_ = Shape::Kind::Box;
    s.a_ = min;
    s.b_ = max;
    s.min_ = min;
    s.max_ = max;
    return s;
}

PixelPainter::Shape PixelPainter::RoundedBox(glm::vec2 min, glm::vec2 max, float radius) {
    // Rounding only removes area, so the box's bounds still hold.
    Shape s = Box(min, max);
    s.kind_ = Shape::Kind::RoundedBox;
    s.r1_ = radius;
    return s;
}

PixelPainter::Shape PixelPainter::Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
    Shape s;
    s.kind_ = Shape::Kind::Segment;
    s.a_ = a;
    s.b_ = b;
    s.r1_ = halfWidth;
    // The bounds grow by the half width on every side to take in the round caps.
    s.min_ = glm::min(a, b) - halfWidth;
    s.max_ = glm::max(a, b) + halfWidth;
    return s;
}

PixelPainter::Shape PixelPainter::Polygon(std::vector<glm::vec2> points) {
    Shape s;
    s.kind_ = Shape::Kind::Polygon;
    // Inverted bounds mark an empty polygon, which PixelRange turns into no pixels.
    s.min_ = glm::vec2(1.0f);
    s.max_ = glm::vec2(0.0f);
    if (!points.empty()) {
        s.min_ = s.max_ = points.front();
        for (glm::vec2 p : points) {
            s.min_ = glm::min(s.min_, p);
            s.max_ = glm::max(s.max_, p);
        }
    }
    s.points_ = std::make_shared<const std::vector<glm::vec2>>(std::move(points));
    return s;
}

PixelPainter::Shape PixelPainter::Minus(Shape a, Shape b) {
    Shape s;
    s.kind_ = Shape::Kind::Minus;
    // Subtracting cannot add area, so a's bounds suffice; b's cannot shrink them, as b need not
    // fill its own box.
    s.min_ = a.min_;
    s.max_ = a.max_;
    s.left_ = std::make_shared<const Shape>(std::move(a));
    s.right_ = std::make_shared<const Shape>(std::move(b));
    return s;
}

PixelPainter::Shape PixelPainter::Both(Shape a, Shape b) {
    Shape s;
    s.kind_ = Shape::Kind::Both;
    // For shapes apart from each other the minimum exceeds the maximum and Fill visits nothing.
    s.min_ = glm::max(a.min_, b.min_);
    s.max_ = glm::min(a.max_, b.max_);
    s.left_ = std::make_shared<const Shape>(std::move(a));
    s.right_ = std::make_shared<const Shape>(std::move(b));
    return s;
}
