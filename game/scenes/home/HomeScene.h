#pragma once
#include <optional>

#include "game/screenkit/ScreensEnum.h"

namespace engine {
class SceneManager;
}

// The home scene (index 0): the menus over the character previews.
class HomeScene {
public:
    static constexpr int kIndex = 0;
    static constexpr const char* kName = "HomeScene";

    static void Register(engine::SceneManager& scenes);
    // Builds every object of the scene into the running engine.
    static void Build();
    // Opens a screen at once, signing in as guest first for any screen after the login screen.
    static void OpenScreen(ScreensEnum screen);
};
