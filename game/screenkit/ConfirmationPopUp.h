#pragma once
#include "engine/ui/Button.h"
#include "game/screenkit/DropInPopUp.h"

// A popup asking yes or no. Either button resets and hides the popup, then runs its
// callback, then clicks.
class ConfirmationPopUp : public DropInPopUp<ConfirmationPopUp> {
public:
    engine::ui::Button* NoButton = nullptr;
    engine::ui::Button* YesButton = nullptr;

    // The popup in the menus' style under a canvas ("ConfirmationPopUp" with buttons
    // "YesButton" and "NoButton"), hidden, its panel waiting above the screen.
    static ConfirmationPopUp* Create(engine::Transform& canvas);

protected:
    void Start() override;
};
