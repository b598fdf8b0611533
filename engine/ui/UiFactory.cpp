/*
 * Assembles widgets from game objects and components, with the small builders feeding the larger
 * ones. MakeRect and MakeStretched place an object, MakeImage adds a picture to a placed rect, and
 * buttons, sliders and sticks combine these with child objects. The sprites are made once and
 * shared, so a change to one texture shows in every widget that uses it.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/Sprites.h"

namespace engine::ui {
namespace {

std::shared_ptr<Texture> RoundedSprite() {
    static std::shared_ptr<Texture> sprite = Sprites::RoundedRectangle(256, 96, 30);
    return sprite;
}

std::shared_ptr<Texture> DiscSprite() {
    static std::shared_ptr<Texture> sprite = Sprites::Circle(128);
    return sprite;
}

std::shared_ptr<Texture> RingSprite() {
    // The band is 12% of the 128 pixel radius, about 15 pixels wide.
    static std::shared_ptr<Texture> sprite = Sprites::Circle(256, 0.12f);
    return sprite;
}

}  // namespace

Canvas* UiFactory::MakeCanvas(const std::string& name, int sortingOrder) {
    auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* UiFactory::MakeRect(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                   glm::vec2 size) {
    auto* rect = GameObject::Create(name, &parent)->AddComponent<RectTransform>();
    // With both anchors on one point the span is zero, so sizeDelta is the widget's whole size and
    // does not follow the parent's.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = glm::vec2(0.5f);
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

RectTransform* UiFactory::MakeStretched(const std::string& name, Transform& parent, float margin) {
    auto* rect = GameObject::Create(name, &parent)->AddComponent<RectTransform>();
    rect->Stretch(margin, margin, margin, margin);
    return rect;
}

Image* UiFactory::MakeImage(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            const glm::vec4& color, std::shared_ptr<Texture> sprite) {
    auto* image = MakeRect(name, parent, anchor, position, size)->gameObject().AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

Text* UiFactory::MakeLabel(Transform& parent, const std::string& text, float fontSize, const glm::vec4& color,
                           TextAnchor alignment) {
    auto* label = MakeStretched("Text", parent)->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // An alpha above zero switches the shadow on, so labels made here have one while a plain Text
    // does not.
    label->shadowColor = {0.0f, 0.0f, 0.0f, 0.35f};
    return label;
}

Button* UiFactory::MakeButton(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, const std::string& label, const glm::vec4& color) {
    // The image sits on the button's own object, with the label as a child that fills it.
    Image* image = MakeImage(name, parent, anchor, position, size, color, RoundedSprite());
    auto* button = image->gameObject().AddComponent<Button>();
    // The letters scale with the button: a height of 80 gives a font size of 36.
    MakeLabel(image->transform(), label, size.y * 0.45f);
    return button;
}

Slider* UiFactory::MakeSlider(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                              const glm::vec4& fillColor, float value) {
    Image* track = MakeImage(name, parent, anchor, position, size, {0.12f, 0.12f, 0.16f, 0.9f});
    // Added to the track because the slider measures pointer positions against its own object's
    // rect.
    auto* slider = track->gameObject().AddComponent<Slider>();
    // Stretched both ways at first; the slider later rewrites only the horizontal anchors, so the
    // fill keeps the track's full height.
    auto* fill = MakeStretched("Fill", track->transform());
    fill->gameObject().AddComponent<Image>()->color = fillColor;
    // Anchored at half height, which the slider leaves alone as it moves the handle sideways. At
    // 1.6 times the track's height, a track of 20 gets a handle of 32.
    Image* handle = MakeImage("Handle", track->transform(), {0.0f, 0.5f}, {0, 0}, glm::vec2(size.y * 1.6f), glm::vec4(1.0f),
                              DiscSprite());
    slider->fillRect = fill;
    slider->handleRect = handle->GetComponent<RectTransform>();
    // Makes presses tint the handle; left unset, the slider would tint the track's image, which is
    // on its own object.
    slider->targetGraphic = handle;
    // Comes after the rects are assigned, since this call is what places them. The value is
    // clamped to the slider's default range of 0 to 1.
    slider->SetValueWithoutNotify(value);
    return slider;
}

void UiFactory::AttachStickParts(Joystick& stick, float backgroundSize, float handleSize) {
    Image* background = MakeImage("Background", stick.transform(), glm::vec2(0.5f), {0, 0}, glm::vec2(backgroundSize),
                                  {1, 1, 1, 0.85f}, RingSprite());
    // A child of the background, so it moves along with the ring and its position is an offset
    // from the ring's centre.
    Image* handle =
        MakeImage("Handle", background->transform(), glm::vec2(0.5f), {0, 0}, glm::vec2(handleSize), {1, 1, 1, 0.95f}, DiscSprite());
    stick.background = background->GetComponent<RectTransform>();
    stick.handle = handle->GetComponent<RectTransform>();
}

}  // namespace engine::ui
