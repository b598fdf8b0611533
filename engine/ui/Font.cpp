/*
 * Bakes a font file into one texture and a sorted table of glyph quads. Load reads the file, takes
 * the line metrics, packs the code points of kRanges into a coverage bitmap and converts the
 * result to glyphs and a white image with coverage as alpha. GlyphFor then searches the table and
 * falls back to the stored '?' glyph. Default loads one shared font and keeps it.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

constexpr int kAtlasSize = 1024;

struct Range { char32_t first; int count; };
// Each entry is a first code point and a count: {0x20, 0x5F} covers 0x20 to 0x7E. A code point
// outside these ranges gets the '?' glyph.
constexpr Range kRanges[] = {{0x20, 0x5F}, {0xA0, 0x60}, {0x2013, 0x2}, {0x2018, 0x3}, {0x201C, 0x3}, {0x2022, 0x1},
                             {0x2026, 0x1}, {0x20AC, 0x1}, {0x2190, 0x4}};

}  // namespace

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, float bakedPixelHeight) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // A file that did not open leaves data empty, so that is tested before stb_truetype reads from
    // the buffer. info points into data, which has to stay alive and unchanged until packing is
    // done.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Error("font cannot be read: " + path.string());
        return nullptr;
    }

    auto font = std::make_shared<Font>();
    font->bakedHeight_ = bakedPixelHeight;
    float scale = stbtt_ScaleForPixelHeight(&info, bakedPixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    // Font files give the descent as a negative number below the baseline; negating it makes it a
    // positive distance.
    font->descent_ = static_cast<float>(-descent) * scale;
    font->lineGap_ = static_cast<float>(gap) * scale;

    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) return nullptr;
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    // One array per range, all created before their addresses are taken in the next loop, so that
    // packed does not grow while ranges point into it.
    for (const Range& r : kRanges) packed.emplace_back(static_cast<size_t>(r.count));
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        range.font_size = bakedPixelHeight;
        range.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        range.num_chars = kRanges[i].count;
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);

    for (size_t i = 0; i < std::size(kRanges); ++i) {
        for (int c = 0; c < kRanges[i].count; ++c) {
            const stbtt_packedchar& p = packed[i][static_cast<size_t>(c)];
            Glyph g;
            // stb_truetype measures y downwards from the baseline, so the signs flip and top and
            // bottom swap: yoff = -45 and yoff2 = 3 become max.y = 45 and min.y = -3.
            g.min = {p.xoff, -p.yoff2};
            g.max = {p.xoff2, -p.yoff};
            g.uvMin = {static_cast<float>(p.x0) / kAtlasSize, static_cast<float>(p.y0) / kAtlasSize};
            g.uvMax = {static_cast<float>(p.x1) / kAtlasSize, static_cast<float>(p.y1) / kAtlasSize};
            g.advance = p.xadvance;
            font->glyphs_.emplace_back(kRanges[i].first + static_cast<char32_t>(c), g);
        }
    }
    // GlyphFor does a binary search, so the table must be sorted before the lookup of '?' on the
    // next line.
    std::sort(font->glyphs_.begin(), font->glyphs_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    font->missing_ = font->GlyphFor(U'?');

    Image image;
    image.width = image.height = kAtlasSize;
    image.pixels.resize(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // White colour with coverage in alpha lets the vertex colour alone decide the colour of
        // the text.
        image.pixels[i * 4] = image.pixels[i * 4 + 1] = image.pixels[i * 4 + 2] = 255;
        image.pixels[i * 4 + 3] = coverage[i];
    }
    font->atlas_ = Texture::FromImage("font " + path.filename().string(), std::move(image));
    font->atlas_->repeat = false;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // The initialiser runs once and its result is kept even when null, so a failed search is
    // neither repeated nor logged again.
    static std::shared_ptr<Font> font = [] {
        for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                 "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
            if (std::filesystem::exists(path)) return Load(path);
        }
        Log::Error("DejaVu Sans is not installed (package fonts-dejavu-core); text is not drawn");
        return std::shared_ptr<Font>();
    }();
    return font;
}

const Font::Glyph& Font::GlyphFor(char32_t codePoint) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codePoint, [](auto& g, char32_t c) { return g.first < c; });
    if (it != glyphs_.end() && it->first == codePoint) return it->second;
    return missing_;
}

}  // namespace engine::ui
