#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "game/scenes/home/HomeLayout.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Screen.h"
#include "game/screenkit/ShrinkToWidth.h"

// A screen's root: a full-size rect under the canvas, hidden until the navigation shows it.
inline engine::GameObject* ScreenRoot(HomeLayout& layout, const std::string& name, const glm::vec4* backdrop) {
    auto* root = &MenuKit::FullScreen(name, *layout.canvas, backdrop)->gameObject();
    root->SetActive(false);
    return root;
}

template <class S>
S* AddScreen(HomeLayout& layout, engine::GameObject* root, ScreensEnum id) {
    auto* screen = root->AddComponent<S>();
    screen->thisScreen = id;
    layout.Add(screen);
    return screen;
}

// The width the screens are laid out for; on narrower screens (4:3 is 1440 units wide) their
// side columns and wide rows shrink to keep the proportions they have at 16:9.
inline constexpr float kDesignWidth = 1920.0f;

// A column held to the right edge (margin units in from it, y from the middle) that shrinks
// about that edge on narrow screens, leaving the left of the screen to the character preview.
inline engine::ui::RectTransform* RightColumn(engine::Transform& parent, const std::string& name, float margin, float y,
                                              glm::vec2 size) {
    auto* column = MenuKit::Rect(name, parent, {1.0f, 0.5f}, {-margin, y}, size);
    column->pivot = {1.0f, 0.5f};
    ShrinkToWidth::Add(column->gameObject(), kDesignWidth);
    return column;
}

// A full-size rect centred on the screen, laid out for the design width, that shrinks with the
// screen's width: content placed against the 3D preview keeps its place beside the character.
inline engine::ui::RectTransform* CentredStage(engine::Transform& parent, const std::string& name) {
    auto* stage = MenuKit::Rect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {kDesignWidth, 1080.0f});
    ShrinkToWidth::Add(stage->gameObject(), kDesignWidth);
    return stage;
}
