#pragma once
#include "engine/ui/Button.h"
#include "game/screenkit/DropInPopUp.h"

// A popup with one button that only closes it. Its panel drops in with a bounce.
class AlertPopUp : public DropInPopUp<AlertPopUp> {
public:
    engine::ui::Button* ConfirmButton = nullptr;

    // The popup in the menus' style under a canvas, hidden, its panel waiting above the screen.
    static AlertPopUp* Create(engine::Transform& canvas);

protected:
    void Start() override;
};
