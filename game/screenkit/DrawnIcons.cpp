/*
 * Paints the menu pictures from simple shapes and keeps each finished texture in a static slot
 * inside its method, so later calls return the same shared texture. Positions and sizes are
 * fractions of the picture, with y growing downwards: heads lie at smaller y than shoulders. Fills
 * are layered in call order, a later one covering an earlier one, so reordering them changes the
 * picture. The plain icons go through one caching helper, while the avatars, coloured paddles and
 * rounded panels choose their slot by number, colour or size first.
 */
#include "game/screenkit/DrawnIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/ui/Sprites.h"
#include "game/screenkit/PixelPainter.h"

namespace {
using P = PixelPainter;
constexpr glm::vec4 kWhite{1.0f};

// Runs the painter only while the slot is empty. The slot is taken by reference because the result
// must land in the caller's static; a copy would be painted again on every call.
template <class Paint>
std::shared_ptr<engine::Texture> Cached(std::shared_ptr<engine::Texture>& slot, const char* name, int size, Paint paint) {
    if (!slot) slot = PixelPainter::Painted(name, size, size, paint);
    return slot;
}
}  // namespace

std::shared_ptr<engine::Texture> DrawnIcons::Coin() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon coin", 128, [](P& p) {
        p.Fill(P::Disc({0.5f, 0.5f}, 0.48f), {0.80f, 0.52f, 0.08f, 1.0f});
        p.Fill(P::Disc({0.5f, 0.47f}, 0.43f), {1.0f, 0.80f, 0.20f, 1.0f});
        p.Fill(P::Ring({0.5f, 0.47f}, 0.34f, 0.29f), {0.86f, 0.60f, 0.10f, 1.0f});
        // A star stamped in the middle.
        std::vector<glm::vec2> star;
        // Ten corners, 36 degrees apart, alternate between an outer radius of 0.22 and an inner
        // one of 0.095, giving five points. The first angle is minus a quarter turn, which is
        // straight up here: i = 0 lands at (0.5, 0.26).
        for (int i = 0; i < 10; ++i) {
            float a = -1.5708f + static_cast<float>(i) * 0.6283f;
            float r = i % 2 == 0 ? 0.22f : 0.095f;
            star.push_back({0.5f + r * std::cos(a), 0.48f + r * std::sin(a)});
        }
        p.Fill(P::Polygon(star), {0.86f, 0.60f, 0.10f, 1.0f});
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Gear() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon gear", 128, [](P& p) {
        // Eight teeth, 45 degrees apart. Each starts 0.30 from the centre, inside the body's
        // radius of 0.34, so no gap opens between tooth and body, yet far enough out to leave the
        // hole of radius 0.14 clear.
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * 0.7854f;
            glm::vec2 d{std::cos(a), std::sin(a)};
            p.Fill(P::Segment(glm::vec2(0.5f) + d * 0.30f, glm::vec2(0.5f) + d * 0.44f, 0.075f), kWhite);
        }
        // The hole is cut from the shape rather than painted over, so what lies behind the icon
        // shows through it.
        p.Fill(P::Minus(P::Disc({0.5f, 0.5f}, 0.34f), P::Disc({0.5f, 0.5f}, 0.14f)), kWhite);
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Back() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon back", 128, [](P& p) {
        // Two strokes share the end point (0.30, 0.5), which forms the tip of the arrow. Next is
        // the same figure mirrored, each x becoming 1 - x, so change both together.
        p.Fill(P::Segment({0.62f, 0.18f}, {0.30f, 0.5f}, 0.085f), kWhite);
        p.Fill(P::Segment({0.30f, 0.5f}, {0.62f, 0.82f}, 0.085f), kWhite);
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Next() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon next", 128, [](P& p) {
        p.Fill(P::Segment({0.38f, 0.18f}, {0.70f, 0.5f}, 0.085f), kWhite);
        p.Fill(P::Segment({0.70f, 0.5f}, {0.38f, 0.82f}, 0.085f), kWhite);
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Trophy() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon trophy", 128, [](P& p) {
        glm::vec4 gold{1.0f, 0.78f, 0.18f, 1.0f}, shade{0.85f, 0.58f, 0.10f, 1.0f};
        // The handles are full rings painted first; the cup then covers their inner parts and
        // leaves only the outer curves showing.
        p.Fill(P::Ring({0.24f, 0.34f}, 0.14f, 0.08f), shade);
        p.Fill(P::Ring({0.76f, 0.34f}, 0.14f, 0.08f), shade);
        p.Fill(P::Polygon({{0.24f, 0.14f}, {0.76f, 0.14f}, {0.70f, 0.46f}, {0.56f, 0.60f}, {0.44f, 0.60f}, {0.30f, 0.46f}}), gold);
        // The stem runs from 0.58 to 0.74, overlapping the cup, which ends at 0.60, and the base,
        // which starts at 0.72, so the three join without a seam.
        p.Fill(P::Box({0.45f, 0.58f}, {0.55f, 0.74f}), shade);
        p.Fill(P::RoundedBox({0.30f, 0.72f}, {0.70f, 0.86f}, 0.03f), gold);
        p.Fill(P::Box({0.38f, 0.18f}, {0.44f, 0.42f}), {1.0f, 0.92f, 0.55f, 1.0f});
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Person() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon person", 128, [](P& p) {
        p.Fill(P::Disc({0.5f, 0.32f}, 0.17f), kWhite);
        // The shoulders are the top of an ellipse cut flat at 0.88. They begin at 0.92 - 0.38 =
        // 0.54, just below the head's lower edge at 0.49, so a thin gap separates the two.
        p.Fill(P::Minus(P::Ellipse({0.5f, 0.92f}, {0.34f, 0.38f}), P::Box({0.0f, 0.88f}, {1.0f, 1.0f})), kWhite);
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Pair() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon pair", 128, [](P& p) {
        auto shoulders = [](glm::vec2 centre, glm::vec2 radii, float cut) {
            return P::Minus(P::Ellipse(centre, radii), P::Box({0.0f, cut}, {1.0f, 1.0f}));
        };
        const glm::vec2 frontHead{0.63f, 0.37f}, frontBody{0.63f, 0.93f}, frontBodyRadii{0.30f, 0.34f};
        const float frontHeadRadius = 0.15f;
        // The one behind stops short of the one in front, so the two read apart in one colour.
        const float gap = 0.045f;
        // Cuts the front figure's outline, grown by the gap, out of a shape behind it. The front
        // head of radius 0.15 thus removes a disc of radius 0.195. Both rear shapes need this cut,
        // since in plain white an overlap would merge the figures.
        auto clear = [&](P::Shape behind) {
            return P::Minus(P::Minus(std::move(behind), P::Disc(frontHead, frontHeadRadius + gap)),
                            P::Ellipse(frontBody, frontBodyRadii + glm::vec2(gap)));
        };
        p.Fill(clear(P::Disc({0.35f, 0.30f}, 0.13f)), kWhite);
        p.Fill(clear(shoulders({0.35f, 0.83f}, {0.26f, 0.31f}, 0.80f)), kWhite);
        p.Fill(P::Disc(frontHead, frontHeadRadius), kWhite);
        p.Fill(shoulders(frontBody, frontBodyRadii, 0.88f), kWhite);
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Play() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon play", 128, [](P& p) { p.Fill(P::Polygon({{0.30f, 0.18f}, {0.82f, 0.5f}, {0.30f, 0.82f}}), kWhite); });
}

std::shared_ptr<engine::Texture> DrawnIcons::Shirt() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon shirt", 128, [](P& p) {
        p.Fill(P::Polygon({{0.36f, 0.14f}, {0.44f, 0.20f}, {0.56f, 0.20f}, {0.64f, 0.14f}, {0.92f, 0.30f}, {0.82f, 0.48f},
                           {0.72f, 0.42f}, {0.72f, 0.88f}, {0.28f, 0.88f}, {0.28f, 0.42f}, {0.18f, 0.48f}, {0.08f, 0.30f}}),
               kWhite);
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Paddle() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon paddle", 128, [](P& p) {
        p.Fill(P::Segment({0.36f, 0.64f}, {0.16f, 0.90f}, 0.065f), {0.30f, 0.22f, 0.16f, 1.0f});
        p.Fill(P::Ellipse({0.56f, 0.40f}, {0.30f, 0.34f}), {0.95f, 0.45f, 0.20f, 1.0f});
        p.Fill(P::Ring({0.56f, 0.40f}, 0.30f, 0.25f), {0.75f, 0.30f, 0.12f, 1.0f});
        p.Fill(P::Disc({0.82f, 0.80f}, 0.10f), {0.85f, 1.0f, 0.30f, 1.0f});
    });
}

// Keeps one texture for each distinct colour, for as long as the program runs. Alpha is left out
// of the key because the face is painted opaque whatever alpha is passed.
std::shared_ptr<engine::Texture> DrawnIcons::Paddle(const glm::vec4& faceColour) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Texture>> cache;
    // Turns a channel into a whole step from 0 to 255, so 0.5 becomes 128 and values outside 0 to
    // 1 count as the nearest end. Colours that differ by less than a step can share a key, and
    // then the first one asked for is the one painted.
    auto level = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    auto& slot = cache[std::make_tuple(level(faceColour.x), level(faceColour.y), level(faceColour.z))];
    const glm::vec4 face{glm::vec3(faceColour), 1.0f};
    return Cached(slot, "icon paddle face", 128, [face](P& p) {
        const glm::vec4 edge{glm::vec3(face) * 0.62f, 1.0f};
        const glm::vec4 shine{glm::mix(glm::vec3(face), glm::vec3(1.0f), 0.45f), 1.0f};
        // The face is 20 cm by 25 cm on a 13 cm grip, as on the characters' paddles.
        const glm::vec2 centre{0.5f, 0.37f}, radii{0.262f, 0.328f};
        p.Fill(P::Segment({0.5f, 0.66f}, {0.5f, 0.93f}, 0.052f), {0.12f, 0.12f, 0.12f, 1.0f});
        p.Fill(P::Box({0.44f, 0.66f}, {0.56f, 0.72f}), {0.24f, 0.24f, 0.26f, 1.0f});
        // The full oval goes down in the darker edge colour and a slightly smaller one in the face
        // colour on top, leaving a rim 0.032 wide. Both come after the grip so that they cover its
        // upper end.
        p.Fill(P::Ellipse(centre, radii), edge);
        p.Fill(P::Ellipse(centre, radii - glm::vec2(0.032f)), face);
        p.Fill(P::Ellipse({0.41f, 0.25f}, {0.07f, 0.10f}), shine);
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Video() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "icon video", 128, [](P& p) {
        p.Fill(P::RoundedBox({0.10f, 0.24f}, {0.66f, 0.76f}, 0.08f), kWhite);
        p.Fill(P::Polygon({{0.70f, 0.50f}, {0.92f, 0.28f}, {0.92f, 0.72f}}), kWhite);
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Logo() {
    static std::shared_ptr<engine::Texture> t;
    return Cached(t, "logo", 256, [](P& p) {
        glm::vec4 court{0.18f, 0.66f, 0.43f, 1.0f};
        p.Fill(P::Disc({0.5f, 0.5f}, 0.48f), court);
        p.Fill(P::Ring({0.5f, 0.5f}, 0.48f, 0.44f), {1.0f, 1.0f, 1.0f, 1.0f});
        // Crossed paddles and a ball.
        p.Fill(P::Segment({0.30f, 0.78f}, {0.42f, 0.60f}, 0.035f), {0.30f, 0.22f, 0.16f, 1.0f});
        p.Fill(P::Segment({0.70f, 0.78f}, {0.58f, 0.60f}, 0.035f), {0.30f, 0.22f, 0.16f, 1.0f});
        p.Fill(P::Ellipse({0.44f, 0.44f}, {0.13f, 0.16f}), {0.95f, 0.45f, 0.20f, 1.0f});
        p.Fill(P::Ellipse({0.56f, 0.44f}, {0.13f, 0.16f}), {0.23f, 0.52f, 0.90f, 1.0f});
        p.Fill(P::Disc({0.5f, 0.24f}, 0.085f), {0.98f, 0.86f, 0.22f, 1.0f});
        for (glm::vec2 hole : {glm::vec2{0.48f, 0.22f}, glm::vec2{0.53f, 0.27f}, glm::vec2{0.52f, 0.20f}}) {
            p.Fill(P::Disc(hole, 0.012f), {0.80f, 0.62f, 0.10f, 1.0f});
        }
    });
}

std::shared_ptr<engine::Texture> DrawnIcons::Avatar(int number) {
    struct Look {
        glm::vec4 backdrop, skin, hair, shirt;
        int hairStyle;  // 0 short, 1 long, 2 bun, 3 cap, 4 curly, 5 bald with beard
    };
    static const std::array<Look, 6> looks{{
        {{0.23f, 0.52f, 0.90f, 1}, {0.96f, 0.80f, 0.66f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.91f, 0.36f, 0.33f, 1}, 0},
        {{0.91f, 0.36f, 0.33f, 1}, {0.80f, 0.58f, 0.42f, 1}, {0.12f, 0.10f, 0.08f, 1}, {0.98f, 0.80f, 0.18f, 1}, 1},
        {{0.18f, 0.66f, 0.43f, 1}, {0.55f, 0.37f, 0.25f, 1}, {0.08f, 0.06f, 0.05f, 1}, {0.23f, 0.52f, 0.90f, 1}, 4},
        {{0.56f, 0.40f, 0.88f, 1}, {0.98f, 0.85f, 0.74f, 1}, {0.93f, 0.72f, 0.32f, 1}, {0.18f, 0.66f, 0.43f, 1}, 2},
        {{0.98f, 0.80f, 0.18f, 1}, {0.72f, 0.50f, 0.36f, 1}, {0.20f, 0.14f, 0.10f, 1}, {0.56f, 0.40f, 0.88f, 1}, 3},
        {{0.10f, 0.70f, 0.78f, 1}, {0.88f, 0.68f, 0.54f, 1}, {0.55f, 0.55f, 0.58f, 1}, {0.91f, 0.36f, 0.33f, 1}, 5},
    }};
    static std::array<std::shared_ptr<engine::Texture>, 6> cache;
    // Numbers count from 1 and the arrays from 0: 6 gives index 5, while 0 or 7 falls back to
    // index 0. The cache goes by index, so a number out of range shares the first avatar's
    // texture.
    int index = number >= 1 && number <= 6 ? number - 1 : 0;
    if (cache[index]) return cache[index];
    cache[index] = PixelPainter::Painted("avatar " + std::to_string(index + 1), 192, 192, [index](P& p) {
        const Look& look = looks[index];
        p.Fill(P::Disc({0.5f, 0.5f}, 0.5f), look.backdrop);
        auto inCircle = P::Disc({0.5f, 0.5f}, 0.5f);
        // Keeps a shape inside the round backdrop. The shirt's ellipse reaches down to 1.32 and
        // would otherwise spill past the circle into the corners.
        auto clip = [&](P::Shape s) { return P::Both(std::move(s), inCircle); };
        // Long hair is painted before the neck and face so that it hangs behind them; its fringe
        // is added in the switch below.
        if (look.hairStyle == 1) p.Fill(clip(P::RoundedBox({0.24f, 0.20f}, {0.76f, 0.78f}, 0.2f)), look.hair);
        p.Fill(clip(P::Ellipse({0.5f, 1.02f}, {0.36f, 0.30f})), look.shirt);
        p.Fill(P::Box({0.44f, 0.60f}, {0.56f, 0.76f}), look.skin);
        p.Fill(P::Ellipse({0.5f, 0.46f}, {0.20f, 0.23f}), look.skin);
        switch (look.hairStyle) {
            // Cutting the ellipse off below 0.38 leaves a cap of hair on the forehead, clear of
            // the eyes at 0.45. The other fringes and the cap use the same cut at slightly
            // different heights.
            case 0: p.Fill(P::Minus(P::Ellipse({0.5f, 0.34f}, {0.22f, 0.15f}), P::Box({0.0f, 0.38f}, {1.0f, 1.0f})), look.hair); break;
            case 1: p.Fill(P::Minus(P::Ellipse({0.5f, 0.32f}, {0.23f, 0.14f}), P::Box({0.0f, 0.36f}, {1.0f, 1.0f})), look.hair); break;
            case 2:
                p.Fill(P::Disc({0.5f, 0.17f}, 0.09f), look.hair);
                p.Fill(P::Minus(P::Ellipse({0.5f, 0.34f}, {0.22f, 0.14f}), P::Box({0.0f, 0.37f}, {1.0f, 1.0f})), look.hair);
                break;
            case 3:
                p.Fill(P::Minus(P::Ellipse({0.5f, 0.33f}, {0.23f, 0.16f}), P::Box({0.0f, 0.34f}, {1.0f, 1.0f})), look.shirt);
                p.Fill(P::RoundedBox({0.46f, 0.30f}, {0.80f, 0.36f}, 0.03f), look.shirt);
                break;
            case 4:
                // Five overlapping curls, at x = 0.32, 0.41, 0.50, 0.59 and 0.68. The limit of
                // 0.69 leaves room for rounding in the float steps, so the last one is not lost.
                for (float x = 0.32f; x <= 0.69f; x += 0.09f) p.Fill(P::Disc({x, 0.27f}, 0.07f), look.hair);
                break;
            // The beard is the lower half of an ellipse, from 0.56 down to 0.70, just past the
            // chin at 0.69.
            default: p.Fill(P::Minus(P::Ellipse({0.5f, 0.56f}, {0.19f, 0.14f}), P::Box({0.0f, 0.0f}, {1.0f, 0.56f})), look.hair); break;
        }
        glm::vec4 eye{0.10f, 0.10f, 0.14f, 1.0f};
        p.Fill(P::Disc({0.43f, 0.45f}, 0.022f), eye);
        p.Fill(P::Disc({0.57f, 0.45f}, 0.022f), eye);
        // Only the part of the ring below 0.54 is kept, which makes a smile. It is painted after
        // the beard so that it stays visible on top.
        p.Fill(P::Minus(P::Ring({0.5f, 0.50f}, 0.085f, 0.065f), P::Box({0.0f, 0.0f}, {1.0f, 0.54f})), {0.55f, 0.22f, 0.20f, 1.0f});
    });
    return cache[index];
}

std::shared_ptr<engine::Texture> DrawnIcons::RoundedPanel(float width, float height, float radius) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Texture>> cache;
    // Drawn at half the size: enough for smooth corners, a quarter of the pixels.
    int w = std::max(8, static_cast<int>(width * 0.5f)), h = std::max(8, static_cast<int>(height * 0.5f));
    int r = std::clamp(static_cast<int>(radius * 0.5f), 1, std::min(w, h) / 2);
    // The key uses the reduced whole numbers, so nearly equal sizes share a texture: 900 by 460
    // with radius 44 gives 450, 230 and 22, and so does a width of 901.
    auto key = std::make_tuple(w, h, r);
    auto& slot = cache[key];
    if (!slot) slot = engine::ui::Sprites::RoundedRectangle(w, h, r);
    return slot;
}
