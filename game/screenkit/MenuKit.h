#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// Builds the menus' widgets in their one style: rounded panels and buttons in the palette's
// colours, white labels, icons drawn by the game. Positions are canvas units from an anchor
// point of the parent (0..1 across and up) to the widget's centre.
class MenuKit {
public:
    static engine::ui::RectTransform* Rect(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                                           glm::vec2 position, glm::vec2 size);
    // A full-size rect (a screen's root), optionally with a backdrop colour.
    static engine::ui::RectTransform* FullScreen(const std::string& name, engine::Transform& parent,
                                                 const glm::vec4* backdrop = nullptr);
    static engine::ui::Image* Panel(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                    glm::vec2 size, const glm::vec4& color, float radius = 36.0f);
    static engine::ui::Image* Icon(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                   float size, std::shared_ptr<engine::Texture> picture, const glm::vec4& color = glm::vec4(1.0f));
    // A named label in its own rect.
    static engine::ui::Text* Label(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                   glm::vec2 size, const std::string& text, float fontSize,
                                   const glm::vec4& color = glm::vec4(1.0f),
                                   engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
    // A rounded button with a centred label (its object "Label"), or an icon left of the label.
    static engine::ui::Button* Button(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                      glm::vec2 size, const std::string& label, const glm::vec4& color,
                                      std::shared_ptr<engine::Texture> icon = nullptr, float fontSize = 0.0f);
    // A round button holding an icon.
    static engine::ui::Button* IconButton(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                                          glm::vec2 position, float size, std::shared_ptr<engine::Texture> icon,
                                          const glm::vec4& color);
    static engine::ui::Slider* Slider(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                      glm::vec2 size, const glm::vec4& fillColor, float value);
    // The label of a button built here.
    static engine::ui::Text* LabelOf(engine::ui::Button& button);
};
