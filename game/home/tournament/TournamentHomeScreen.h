#pragma once
#include "engine/ui/Button.h"
#include "game/screenkit/Screen.h"

// A tournament start page; its start button is not connected.
class TournamentHomeScreen : public CustomScreenNavigation::Screen {
public:
    engine::ui::Button* startButton = nullptr;

    void Show() override;
    void Hide() override;
};
