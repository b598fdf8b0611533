/*
 * Paints a shirt picture on first request and keeps it in a static cache, so later calls for the
 * same outfit share one texture.
 */
#include "game/home/preview/OutfitPictures.h"

#include <algorithm>
#include <array>

#include "game/gameplay/players/models/CosmeticMaterials.h"
#include "game/screenkit/PixelPainter.h"

std::shared_ptr<engine::Texture> OutfitPictures::Picture(int index) {
    static std::array<std::shared_ptr<engine::Texture>, 3> cache;
    // Out-of-range indexes take the nearest picture: -1 gives 0 and 7 gives 2.
    index = std::clamp(index, 0, 2);
    if (cache[index]) return cache[index];
    const auto& outfits = CosmeticMaterials::Outfits();
    // An outfit without a material is painted white, and that white picture is then cached like
    // the others.
    glm::vec4 colour = index < static_cast<int>(outfits.size()) ? outfits[index]->color : glm::vec4(1.0f);
    colour.w = 1.0f;
    using P = PixelPainter;
    cache[index] = P::Painted("outfit picture " + std::to_string(index + 1), 160, 160, [colour](P& painter) {
        std::vector<glm::vec2> shirt{{0.36f, 0.14f}, {0.44f, 0.20f}, {0.56f, 0.20f}, {0.64f, 0.14f},
                                     {0.92f, 0.30f}, {0.82f, 0.48f}, {0.72f, 0.42f}, {0.72f, 0.88f},
                                     {0.28f, 0.88f}, {0.28f, 0.42f}, {0.18f, 0.48f}, {0.08f, 0.30f}};
        painter.Fill(P::Polygon(shirt), colour * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
        // Shrinks the outline to 90% about the centre, so (0.92, 0.30) becomes (0.878, 0.32). The
        // darker full-size shirt painted before it stays visible as a rim.
        for (glm::vec2& point : shirt) point = glm::vec2(0.5f) + (point - glm::vec2(0.5f)) * 0.9f;
        painter.Fill(P::Polygon(shirt), colour);
        painter.Fill(P::Box({0.28f, 0.56f}, {0.72f, 0.62f}), glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    });
    return cache[index];
}
