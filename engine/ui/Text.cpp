/*
 * Decodes a UTF-8 string, breaks it into lines and emits one textured quad per visible glyph.
 * Populate drives this: Lines does the wrapping, then AddGlyphs places the result, once for the
 * shadow if there is one and once for the letters. Measuring and drawing use the same scale and
 * advances, so the aligned edges match the widths used for wrapping.
 */
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Turns malformed input into '?' instead of failing. After a bad byte it moves on by one byte
// only, so decoding can pick up again at the next good character.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 further bytes. For
        // C3 A9, 0x03 shifted by 6 and joined with 0x29 gives 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : U'?');
        i += valid ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

const Font* Text::activeFont() const {
    if (font) return font.get();
    // Held in a static so that the raw pointer returned stays valid; callers still check it for
    // null.
    static std::shared_ptr<Font> fallback = Font::Default();
    return fallback.get();
}

float Text::LineWidth(const std::u32string& line) const {
    const Font* f = activeFont();
    if (!f) return 0.0f;
    float scale = fontSize / f->bakedPixelHeight();
    float width = 0.0f;
    for (char32_t c : line) width += f->GlyphFor(c).advance * scale;
    return width;
}

std::vector<std::u32string> Text::Lines(float width) const {
    std::vector<std::u32string> lines;
    std::u32string all = DecodeUtf8(text);
    std::u32string paragraph;
    auto flushParagraph = [&] {
        if (!wrap) {
            lines.push_back(paragraph);
            return;
        }
        std::u32string line;
        size_t start = 0;
        // The <= lets an empty paragraph through once, so a blank line is kept as an empty line.
        while (start <= paragraph.size()) {
            size_t space = paragraph.find(U' ', start);
            std::u32string word = paragraph.substr(start, space == std::u32string::npos ? std::u32string::npos : space - start);
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            // A word wider than the rect still gets a line of its own and sticks out, since an
            // empty line is never flushed here.
            if (!line.empty() && LineWidth(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (space == std::u32string::npos) break;
            start = space + 1;
        }
        lines.push_back(line);
    };
    for (char32_t c : all) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            flushParagraph();
            paragraph.clear();
        } else {
            paragraph.push_back(c);
        }
    }
    // The last paragraph has no '\n' to end it. This also means there is at least one line, which
    // the block height in AddGlyphs relies on.
    flushParagraph();
    return lines;
}

void Text::Populate(OverlayBatch& batch, const RectGeometry& geometry) {
    if (!activeFont() || text.empty() || drawColor().w <= 0.0f) return;
    std::vector<std::u32string> lines = Lines(geometry.size.x);
    if (shadowColor.w > 0.0f) {
        // Drawn first so the letters cover it, and scaled by the text's alpha so both fade
        // together.
        AddGlyphs(batch, geometry, lines, shadowOffset, shadowColor * glm::vec4(1, 1, 1, drawColor().w));
    }
    AddGlyphs(batch, geometry, lines, glm::vec2(0.0f), drawColor());
}

void Text::AddGlyphs(OverlayBatch& batch, const RectGeometry& geometry, const std::vector<std::u32string>& lines,
                     glm::vec2 offset, const glm::vec4& c) const {
    const Font* f = activeFont();
    const float scale = fontSize / f->bakedPixelHeight();
    const float lineHeight = (f->ascent() + f->descent() + f->lineGap()) * scale * lineSpacing;

    // The enum order matters: LowerCenter is 7, so column 7 % 3 = 1 and row 7 / 3 = 2.
    int column = static_cast<int>(alignment) % 3;  // left, centre, right
    int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    glm::vec2 lo = geometry.min() + offset, hi = geometry.max() + offset;
    // The last line counts only its ascent and descent, without gap or spacing, so a single line
    // centres on its letters.
    float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + (f->ascent() + f->descent()) * scale;
    float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + blockHeight) * 0.5f : lo.y + blockHeight;
    float baseline = top - f->ascent() * scale;

    for (const std::u32string& line : lines) {
        float width = LineWidth(line);
        float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - width) * 0.5f : hi.x - width;
        for (char32_t ch : line) {
            const Font::Glyph& g = f->GlyphFor(ch);
            // Glyphs without an outline, such as a space, add no quad but still move x on.
            if (g.max.x > g.min.x) {
                glm::vec2 a = glm::vec2(x, baseline) + g.min * scale;
                glm::vec2 b = glm::vec2(x, baseline) + g.max * scale;
                OverlayVertex q[4] = {{geometry.ToScreen(a), {g.uvMin.x, g.uvMax.y}, c},
                                      {geometry.ToScreen({b.x, a.y}), {g.uvMax.x, g.uvMax.y}, c},
                                      {geometry.ToScreen(b), {g.uvMax.x, g.uvMin.y}, c},
                                      {geometry.ToScreen({a.x, b.y}), {g.uvMin.x, g.uvMin.y}, c}};
                batch.AddQuad(f->atlas(), q);
            }
            x += g.advance * scale;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine::ui
