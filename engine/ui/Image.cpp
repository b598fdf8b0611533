/*
 * Builds the geometry of an image in normalised rect coordinates, where (0, 0) is the bottom left
 * and (1, 1) the top right. Populate picks the shape: a whole or cut quad through AddRect, or a
 * fan of triangles round the centre through AddRadial. Both derive texture coordinates from the
 * same normalised point, so a partial fill crops the picture and does not squeeze it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// lo and hi are 0..1 across and up the rect; the picture's rows are stored from the top.
void Image::AddRect(OverlayBatch& batch, const RectGeometry& g, glm::vec2 lo, glm::vec2 hi) const {
    glm::vec4 c = drawColor();
    auto vertex = [&](glm::vec2 n) { return OverlayVertex{g.ToScreen(g.LocalAt(n)), {n.x, 1.0f - n.y}, c}; };
    OverlayVertex q[4] = {vertex(lo), vertex({hi.x, lo.y}), vertex(hi), vertex({lo.x, hi.y})};
    batch.AddQuad(sprite, q);
}

void Image::AddRadial(OverlayBatch& batch, const RectGeometry& g, float fill) const {
    // Sweep from the origin edge's middle round the centre, stopping at the fill angle.
    const float startAngle[] = {glm::pi<float>(), glm::half_pi<float>(), 0.0f, -glm::half_pi<float>()};
    // Clamped because fillOrigin is a plain public int that indexes the array.
    float start = startAngle[std::clamp(fillOrigin, 0, 3)];
    float sweep = fill * glm::two_pi<float>() * (fillClockwise ? 1.0f : -1.0f);
    glm::vec4 c = drawColor();
    auto pointAt = [](float angle) {
        // Angle 0 points up, growing clockwise; the ray meets the unit square's edge.
        glm::vec2 d(std::sin(angle), std::cos(angle));
        // Stretches the ray until its longer component is 0.5: at 45 degrees d is (0.707, 0.707)
        // and t is 0.707, which gives the corner (1, 1).
        float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return glm::vec2(0.5f) + d * t;
    };
    std::vector<float> angles{start};
    const int steps = 64;
    for (int i = 1; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / steps);
    // Corners lie between steps; add them so the square is cut exactly.
    for (int k = -8; k <= 8; ++k) {
        float corner = glm::quarter_pi<float>() + glm::half_pi<float>() * static_cast<float>(k);
        // The corner's place along the sweep as a fraction. From the bottom (pi) with a clockwise
        // fill of 0.25 the sweep is pi / 2, so the corner at 5 pi / 4 has u = 0.5 and is added.
        float u = (corner - start) / (sweep == 0.0f ? 1.0f : sweep);
        if (u > 0.0f && u < 1.0f) angles.push_back(corner);
    }
    // Multiplying by sweep orders the angles from the start onwards in either direction; without
    // it a negative sweep would sort backwards.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return (a - start) * sweep < (b - start) * sweep; });
    auto vertex = [&](glm::vec2 n) { return OverlayVertex{g.ToScreen(g.LocalAt(n)), {n.x, 1.0f - n.y}, c}; };
    OverlayVertex center = vertex(glm::vec2(0.5f));
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        batch.AddTriangle(sprite, center, vertex(pointAt(angles[i])), vertex(pointAt(angles[i + 1])));
    }
}

void Image::Populate(OverlayBatch& batch, const RectGeometry& geometry) {
    if (drawColor().w <= 0.0f) return;
    if (type == Type::Simple) {
        AddRect(batch, geometry, {0, 0}, {1, 1});
        return;
    }
    // fillAmount is public and can be set without SetFillAmount, so it is clamped again here.
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 0) AddRect(batch, geometry, {0, 0}, {fill, 1});
            else AddRect(batch, geometry, {1 - fill, 0}, {1, 1});
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 0) AddRect(batch, geometry, {0, 0}, {1, fill});
            else AddRect(batch, geometry, {0, 1 - fill}, {1, 1});
            break;
        case FillMethod::Radial360:
            if (fill >= 1.0f) AddRect(batch, geometry, {0, 0}, {1, 1});
            else AddRadial(batch, geometry, fill);
            break;
    }
}

}  // namespace engine::ui
