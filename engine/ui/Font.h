#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::ui {

// A TrueType font baked once into a glyph atlas (Latin-1 and common punctuation).
class Font {
public:
    struct Glyph {
        glm::vec2 min{0.0f}, max{0.0f};      // quad relative to the pen on the baseline, y up, baked pixels
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // uvMin at the quad's top left
        float advance = 0.0f;
    };

    // Null (with a log line) when the file cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path, float bakedPixelHeight = 64.0f);
    // DejaVu Sans, loaded on first use; null when the system has no such font.
    static std::shared_ptr<Font> Default();

    float bakedPixelHeight() const { return bakedHeight_; }
    float ascent() const { return ascent_; }    // baked pixels above the baseline
    float descent() const { return descent_; }  // baked pixels below the baseline (positive)
    float lineGap() const { return lineGap_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    // The glyph of a code point; '?' for those the atlas lacks.
    const Glyph& GlyphFor(char32_t codePoint) const;

private:
    float bakedHeight_ = 64.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::shared_ptr<Texture> atlas_;
    std::vector<std::pair<char32_t, Glyph>> glyphs_;  // sorted by code point
    Glyph missing_;
};

}  // namespace engine::ui
