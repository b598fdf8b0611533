#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/screenkit/SlidingPanelScreen.h"

// Music and sound volumes, linking Facebook, logging out and deleting the account.
class SettingsScreen : public SlidingPanelScreen {
public:
    engine::ui::Slider* musicSlider = nullptr;
    engine::ui::Slider* soundSlider = nullptr;
    engine::ui::Button* logoutButton = nullptr;
    engine::ui::Button* connectFacebookButton = nullptr;
    engine::ui::Button* deleteProfileButton = nullptr;
    // The account deletion run when the player confirms it (set up in the scene).
    std::function<void()> deleteAccount;

    void OnMusicValuechange();
    void OnSoundValuechange();
    void Logout();

protected:
    void Start() override;
    void OnEnable() override;
};
