#pragma once
#include <glm/glm.hpp>

#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/Screen.h"

class ShopManager;

// The home screen: four menu buttons that drop in and pulse, and the rewarded-advert button
// shown while a video is ready. It shows the selected character, again whenever the shop
// catalogue is (re)loaded while it is up.
class MainMenuScreen : public CustomScreenNavigation::Screen, public IAnimationScript {
public:
    engine::ui::Button* NewGameButton = nullptr;
    engine::ui::Button* ShopButton = nullptr;
    engine::ui::Button* LeaderboardButton = nullptr;
    engine::ui::Button* CharacterSelectionButton = nullptr;
    engine::ui::Button* RewardAdsButton = nullptr;
    glm::vec3 newGameButtonInitialPosition{0.0f};
    glm::vec3 shopButtonInitialPosition{0.0f};
    glm::vec3 leaderboardButtonInitialPosition{0.0f};
    glm::vec3 creditsButtonInitialPosition{0.0f};

    void LeanMove() override;
    void LeanReset() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartAdvertCheck(float firstDelay);
    void CheckAdvert();
    void ShowSelectedCharacter();
    engine::WeakRef<ShopManager> catalogue_;
    double nextCheckAllowed_ = 0.0;
    bool started_ = false;
};
