#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/screenkit/Screen.h"

// One row of the leaderboard; it hides itself whenever the board is hidden.
class LeaderboardUI : public CustomScreenNavigation::Screen {
public:
    int id = 0;
    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* rankText = nullptr;
    engine::ui::Text* winsText = nullptr;  // shows the score
    engine::ui::Text* losesText = nullptr;

    void UpdateUI(const std::string& name, int rank, int score);

protected:
    void OnDisable() override {
        if (!gameObject().destroyed()) gameObject().SetActive(false);
    }
};
