/*
 * Shares one bundle of scene pointers among the builders of the home scene. They start null, so
 * the caller must set them first: BuildHeader, for one, dereferences both canvas and ui.
 */
#pragma once
#include <vector>

#include "engine/core/Transform.h"

class HomeSceneManager;
class HomeSceneUIManager;
class ScreenNavigationManager;

namespace CustomScreenNavigation {
class Screen;
}

// The parts of the home scene the screen builders fill in.
struct HomeLayout {
    engine::Transform* canvas = nullptr;
    HomeSceneManager* home = nullptr;
    HomeSceneUIManager* ui = nullptr;
    ScreenNavigationManager* navigation = nullptr;

    void Add(CustomScreenNavigation::Screen* screen);
};

void BuildMenuScreens(HomeLayout& layout);
void BuildShopScreens(HomeLayout& layout);
void BuildTournamentScreens(HomeLayout& layout);
void BuildHeader(HomeLayout& layout);
