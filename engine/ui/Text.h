#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A UTF-8 label laid out in its rect: wrapped at spaces to the rect's width (unless wrap is
// off), lines split at '\n', aligned by the anchor.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;  // height of the letters from the lowest descender to the highest ascender, canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool wrap = true;
    std::shared_ptr<Font> font;  // null: the default font
    // A drop shadow behind the letters, for labels over busy pictures; off while transparent.
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowOffset{2.0f, -2.0f};

    Text() { raycastTarget = false; }

    // The lines the text breaks into for a rect this wide.
    std::vector<std::u32string> Lines(float width) const;
    float LineWidth(const std::u32string& line) const;

    void Populate(OverlayBatch& batch, const RectGeometry& geometry) override;

private:
    const Font* activeFont() const;
    void AddGlyphs(OverlayBatch& batch, const RectGeometry& geometry, const std::vector<std::u32string>& lines,
                   glm::vec2 offset, const glm::vec4& color) const;
};

}  // namespace engine::ui
