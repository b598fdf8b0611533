#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/Screen.h"
#include "game/services/rest/LeaderboardRecords.h"

class LeaderboardUI;

// The ranked players with their scores and the player's own rank below them; a guest sees a
// one-row board and an invitation to sign in.
class LeaderboardScreen : public CustomScreenNavigation::Screen, public IAnimationScript {
public:
    engine::ui::Text* myUserRankText = nullptr;
    engine::ui::Text* myUserScoreText = nullptr;
    engine::ui::Text* guestLoginMessageText = nullptr;
    engine::GameObject* animatingContainer = nullptr;
    std::vector<LeaderboardUI*> leaderboardUIList;
    glm::vec3 animatingContainerInitialPosition{0.0f};

    void LeanMove() override;
    void LeanReset() override;
    void ShowAnswer(const LeaderboardData& data);

protected:
    void OnEnable() override;
    void OnDisable() override {
        if (!gameObject().destroyed()) LeanReset();
    }
};
