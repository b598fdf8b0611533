/*
 * Checks how UI layout turns canvas units into screen pixels, how much of a filled image is drawn,
 * and how text is broken into lines. The geometry tests compare rects with positions worked out by
 * hand from anchors, margins and scale. The fill test populates a batch without running a frame
 * and measures the vertices. The text test works on decoded lines and needs an installed font.
 */
#include "UiFixture.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CanvasScalesTheReferenceLayoutToTheScreen) {
    using Mode = ui::Canvas::ScaleMode;
    struct Case { Mode mode; int w, h; float scale; glm::vec2 size; };
    // ShorterSide scales by the shorter side over 1080 and divides the screen by that: 1024x768
    // gives 0.711 and a canvas 1440 wide. For MatchWidthOrHeight at 2400x1080 the width ratio is
    // 1.25 and the height ratio 1; the scale is their geometric mean, about 1.118.
    const Case cases[] = {
        {Mode::ShorterSide, 1920, 1080, 1.0f, {1920, 1080}},
        {Mode::ShorterSide, 1280, 720, 2.0f / 3.0f, {1920, 1080}},
        {Mode::ShorterSide, 3840, 2160, 2.0f, {1920, 1080}},
        // A tablet's 4:3 is narrower than the reference, a phone's 20:9 wider; both as tall.
        {Mode::ShorterSide, 1024, 768, 768.0f / 1080.0f, {1440, 1080}},
        {Mode::ShorterSide, 2400, 1080, 1.0f, {2400, 1080}},
        {Mode::ShorterSide, 2520, 1080, 1.0f, {2520, 1080}},
        // Held upright the shorter side is the width.
        {Mode::ShorterSide, 1080, 1920, 1.0f, {1080, 1920}},
        {Mode::MatchWidthOrHeight, 1920, 1080, 1.0f, {1920, 1080}},
        {Mode::MatchWidthOrHeight, 2400, 1080, std::sqrt(1.25f), {2400 / std::sqrt(1.25f), 1080 / std::sqrt(1.25f)}},
    };
    for (const Case& c : cases) {
        canvas->scaleMode = c.mode;
        EXPECT_NEAR(canvas->ScaleFactor({c.w, c.h}), c.scale, 1e-4f) << c.w << "x" << c.h;
        glm::vec2 size = canvas->Size({c.w, c.h});
        EXPECT_NEAR(size.x, c.size.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(size.y, c.size.y, 0.05f) << c.w << "x" << c.h;
    }
    canvas->scaleMode = Mode::ShorterSide;

    // A 200x100 rect anchored to the top right corner, 50 units in from each edge.
    GameObject* object = GameObject::Create("Corner", &canvasObject->transform());
    auto* rect = object->AddComponent<ui::RectTransform>();
    // With anchors and pivot all at the top right, the position is the distance from the canvas
    // corner to the rect's own top right corner.
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(1.0f);
    rect->sizeDelta = {200, 100};
    rect->SetAnchoredPosition({-50, -50});
    Screen::SetSize(1280, 720);
    ui::RectGeometry g = rect->geometry();
    EXPECT_EQ(g.size, glm::vec2(200, 100));
    glm::vec2 topRight = g.ToScreen(g.max()), bottomLeft = g.ToScreen(g.min());
    EXPECT_NEAR(topRight.x, 1280 - 50 * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(topRight.y, 720 - 50 * 2.0f / 3.0f, 1e-3f);
    // The left edge lies 50 + 200 = 250 units from the canvas edge, at about pixel 1113.
    EXPECT_NEAR(bottomLeft.x, 1280 - 250 * 2.0f / 3.0f, 1e-3f);
}

TEST_F(LayoutTest, StretchedChildFollowsParentWithMarginsAndScale) {
    auto* panel = Widget("Panel", {960, 540}, {800, 400});
    panel->transform().SetLocalScale(glm::vec3(0.5f));
    GameObject* child = GameObject::Create("Inner", &panel->transform());
    child->AddComponent<ui::RectTransform>()->Stretch(10, 20, 30, 40);
    ui::RectGeometry g = ui::RectTransform::GeometryOf(child->transform());
    // The margins come off the parent's unscaled size: 800 - 10 - 30 and 400 - 20 - 40. The
    // panel's scale of 0.5 enters only in ToScreen, where the left margin of 10 becomes 5 pixels.
    EXPECT_EQ(g.size, glm::vec2(760, 340));
    EXPECT_EQ(g.ToScreen(g.min()), glm::vec2(960 - 200 + 5, 540 - 100 + 10));
    EXPECT_TRUE(child->GetComponent<ui::RectTransform>()->ContainsScreenPoint({960, 540}));
    // The child starts at x = 765, so 762 is inside the panel but in the child's margin.
    EXPECT_FALSE(child->GetComponent<ui::RectTransform>()->ContainsScreenPoint({960 - 198, 540}));
}

TEST_F(LayoutTest, FilledImageDrawsOnlyItsShare) {
    auto* image = Widget("Bar", {500, 500}, {400, 100});
    image->type = ui::Image::Type::Filled;
    auto bounds = [&] {
        OverlayBatch batch;
        image->Populate(batch, image->GetComponent<ui::RectTransform>()->geometry());
        // Starting values beyond any vertex; with an empty batch they stay as they are, so then
        // only the count means something.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& v : batch.vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return std::make_tuple(batch.vertices().size(), lo, hi);
    };
    image->SetFillAmount(0.25f);
    auto [count, lo, hi] = bounds();
    // The bar covers x 300 to 700, and a quarter of its 400 units ends at 400.
    EXPECT_EQ(lo, glm::vec2(300, 450));
    EXPECT_EQ(hi, glm::vec2(400, 550));

    image->fillMethod = ui::Image::FillMethod::Vertical;
    image->fillOrigin = 1;
    image->fillAmount = 1.05f;  // drawn as full
    // Assigning the field keeps the value as given, unlike SetFillAmount, which clamps; the limit
    // is applied while drawing, so the bar does not reach 105 units.
    EXPECT_EQ(image->fillAmount, 1.05f);
    std::tie(count, lo, hi) = bounds();
    EXPECT_EQ(lo, glm::vec2(300, 450));

    image->fillMethod = ui::Image::FillMethod::Radial360;
    image->fillOrigin = 0;
    image->SetFillAmount(0.25f);  // from the bottom, clockwise: the lower left quarter
    std::tie(count, lo, hi) = bounds();
    EXPECT_GT(count, 0u);
    EXPECT_NEAR(lo.x, 300, 1e-3f);
    EXPECT_NEAR(hi.x, 500, 1e-3f);
    EXPECT_NEAR(hi.y, 500, 1e-3f);

    image->SetFillAmount(-2.0f);
    EXPECT_EQ(image->fillAmount, 0.0f);
    std::tie(count, lo, hi) = bounds();
    EXPECT_EQ(count, 0u);
}

TEST_F(LayoutTest, TextWrapsAtSpacesToItsWidthAndKeepsLineBreaks) {
    if (!ui::Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
    GameObject* object = GameObject::Create("Label", &canvasObject->transform());
    auto* text = object->AddComponent<ui::Text>();
    text->fontSize = 40;
    text->text = "Your Rank: 1\n\rScore: 250 points for the guest";
    // Measured with the text's own font, so the expected break does not depend on fixed glyph
    // widths; the extra unit below leaves room for rounding.
    float width = text->LineWidth(U"Score: 250 points");
    auto lines = text->Lines(width + 1.0f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], U"Your Rank: 1");
    // The carriage return after the line break leaves no character behind.
    EXPECT_EQ(lines[1], U"Score: 250 points");
    EXPECT_EQ(lines[2], U"for the guest");
    text->wrap = false;
    // Without wrapping the width of 10 is ignored and only the written line break splits the text.
    EXPECT_EQ(text->Lines(10.0f).size(), 2u);
    EXPECT_GT(text->LineWidth(U"WWW"), text->LineWidth(U"iii"));

    // UTF-8: two- and three-byte letters decode; broken bytes become '?'.
    text->text = "\xC3\xBC \xE2\x80\xA6 \xFF x\xC3";
    // 0xFF cannot start a character, and the final 0xC3 lacks its second byte; each becomes one
    // '?' and the letters around them survive.
    EXPECT_EQ(text->Lines(1e6f).front(), U"\u00FC \u2026 ? x?");
}

}  // namespace
