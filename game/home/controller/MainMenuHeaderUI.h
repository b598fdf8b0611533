#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/screenkit/IHeader.h"

// The home scene's header bar: back, the player's avatar, the coin counter and settings.
class MainMenuHeaderUI : public engine::Component, public IHeader {
public:
    engine::ui::Button* backButton = nullptr;
    engine::ui::Button* avatarButton = nullptr;
    engine::ui::Button* settingsButton = nullptr;

    void Show() override;
    void Hide() override;
    void HideBackButton() override;
    void ShowBackButton() override;
    void HideSettingsButton() override;
    void ShowSettingsButton() override;

protected:
    void Start() override;
};
