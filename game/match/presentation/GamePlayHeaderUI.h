#pragma once
#include "engine/core/Component.h"
#include "game/screenkit/IHeader.h"

namespace engine::ui {
class Button;
}

// The play scene's header: a back button that asks whether to leave the match.
class GamePlayHeaderUI : public engine::Component, public IHeader {
public:
    engine::ui::Button* BackButton = nullptr;

    void Show() override;
    void Hide() override;
    // The play scene's header keeps its one button as it is.
    void HideBackButton() override {}
    void ShowBackButton() override {}
    void HideSettingsButton() override {}
    void ShowSettingsButton() override {}

protected:
    void Start() override;
};
