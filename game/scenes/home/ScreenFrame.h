#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "game/scenes/home/HomeLayout.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Screen.h"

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
