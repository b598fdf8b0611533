/*
 * Each builder creates a new named game object under the given parent and gives it a
 * RectTransform, and larger widgets are assembled from smaller ones: Panel, Icon and Label start
 * from Rect, Button from Panel, and Slider from a Panel track with a fill and a handle inside. Raw
 * component pointers are returned so that the caller can go on adjusting the widget. Child object
 * names are part of the contract, because LabelOf finds a button's text by the name Button gave
 * it.
 */
#include "game/screenkit/MenuKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprites.h"
#include "game/screenkit/DrawnIcons.h"
#include "game/screenkit/Palette.h"

using namespace engine::ui;

// Both anchors are set to the same point, so sizeDelta is the widget's own size.
RectTransform* MenuKit::Rect(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size) {
    auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

RectTransform* MenuKit::FullScreen(const std::string& name, engine::Transform& parent, const glm::vec4* backdrop) {
    auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<RectTransform>();
    rect->Stretch();
    // Without a backdrop the root gets no Image at all.
    if (backdrop) rect->gameObject().AddComponent<engine::ui::Image>()->color = *backdrop;
    return rect;
}

engine::ui::Image* MenuKit::Panel(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                  glm::vec2 size, const glm::vec4& color, float radius) {
    auto* image = Rect(name, parent, anchor, position, size)->gameObject().AddComponent<engine::ui::Image>();
    image->color = color;
    // The sprite is made for this width, height and radius, so resizing the rect later leaves a
    // picture made for the old proportions.
    image->sprite = DrawnIcons::RoundedPanel(size.x, size.y, radius);
    return image;
}

engine::ui::Image* MenuKit::Icon(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                 float size, std::shared_ptr<engine::Texture> picture, const glm::vec4& color) {
    auto* image = Rect(name, parent, anchor, position, {size, size})->gameObject().AddComponent<engine::ui::Image>();
    image->sprite = std::move(picture);
    image->color = color;
    // The picture takes no pointer hits, so a press on a button's icon reaches the face beneath
    // it.
    image->raycastTarget = false;
    return image;
}

Text* MenuKit::Label(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     const std::string& text, float fontSize, const glm::vec4& color, TextAnchor alignment) {
    auto* label = Rect(name, parent, anchor, position, size)->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->shadowColor = {0.0f, 0.0f, 0.0f, 0.30f};
    return label;
}

engine::ui::Button* MenuKit::Button(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                    glm::vec2 size, const std::string& label, const glm::vec4& color,
                                    std::shared_ptr<engine::Texture> icon, float fontSize) {
    // Proportions follow the height: 100 gives a corner radius of 32, while 150 would give 48 and
    // is capped at 40.
    engine::ui::Image* face = Panel(name, parent, anchor, position, size, color, std::min(size.y * 0.32f, 40.0f));
    auto* button = face->gameObject().AddComponent<engine::ui::Button>();
    // A fontSize of zero or less means derive it from the height: 100 gives 40, and from 110 up
    // the cap of 44 holds.
    float textSize = fontSize > 0.0f ? fontSize : std::min(size.y * 0.40f, 44.0f);
    // The match is exact in all four components, so a slightly different yellow gets light text.
    bool darkText = color == Palette::Ball;
    glm::vec4 textColor = darkText ? Palette::TextDark : Palette::Text;
    if (icon) {
        // On a 400x100 button the icon is 56 wide and centred 55 from the left edge, covering 27
        // to 83. The label is 290 wide and centred at 230, covering 85 to 375, just clear of the
        // icon. The width must exceed 1.1 times the height or the label's width turns negative.
        float iconSize = size.y * 0.56f;
        Icon("Icon", face->transform(), {0.0f, 0.5f}, {size.y * 0.55f, 0.0f}, iconSize, std::move(icon),
             darkText ? Palette::TextDark : glm::vec4(1.0f));
        Text* text = Label("Label", face->transform(), {0.5f, 0.5f}, {size.y * 0.30f, 0.0f}, {size.x - size.y * 1.1f, size.y},
                           label, textSize, textColor);
        // Label gives its text a soft black shadow; zero alpha removes it under dark text.
        if (darkText) text->shadowColor = glm::vec4(0.0f);
    } else {
        Text* text = Label("Label", face->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size.x - 24.0f, size.y}, label, textSize,
                           textColor);
        if (darkText) text->shadowColor = glm::vec4(0.0f);
    }
    return button;
}

engine::ui::Button* MenuKit::IconButton(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                                        glm::vec2 position, float size, std::shared_ptr<engine::Texture> icon,
                                        const glm::vec4& color) {
    auto* face = Rect(name, parent, anchor, position, {size, size})->gameObject().AddComponent<engine::ui::Image>();
    face->color = color;
    face->sprite = Sprites::Circle(128);
    auto* button = face->gameObject().AddComponent<engine::ui::Button>();
    // At 0.62 of the diameter the icon's square fits inside the circle, whose largest inscribed
    // square is about 0.71 of it.
    Icon("Icon", face->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size * 0.62f, std::move(icon));
    return button;
}

engine::ui::Slider* MenuKit::Slider(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                    glm::vec2 size, const glm::vec4& fillColor, float value) {
    // A radius of half the height makes the track's ends half circles.
    auto* track = Panel(name, parent, anchor, position, size, {0.04f, 0.07f, 0.13f, 1.0f}, size.y * 0.5f);
    auto* slider = track->gameObject().AddComponent<engine::ui::Slider>();
    auto* fill = engine::GameObject::Create("Fill", &track->transform())->AddComponent<RectTransform>();
    fill->Stretch();
    auto* fillImage = fill->gameObject().AddComponent<engine::ui::Image>();
    fillImage->color = fillColor;
    fillImage->sprite = DrawnIcons::RoundedPanel(size.x, size.y, size.y * 0.5f);
    // The fill lets presses through to the track, whose object carries the Slider.
    fillImage->raycastTarget = false;
    auto* handle = Rect("Handle", track->transform(), {0.0f, 0.5f}, {0.0f, 0.0f}, glm::vec2(size.y * 1.9f))
                       ->gameObject()
                       .AddComponent<engine::ui::Image>();
    handle->sprite = Sprites::Circle(128);
    handle->color = glm::vec4(1.0f);
    slider->fillRect = fill;
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->targetGraphic = handle;
    // The value is set last, when the fill and handle rects are already attached.
    slider->SetValueWithoutNotify(value);
    return slider;
}

// Returns null when there is no child called "Label", as with the result of IconButton, whose
// child is "Icon".
Text* MenuKit::LabelOf(engine::ui::Button& button) {
    engine::Transform* label = button.transform().Find("Label");
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}
