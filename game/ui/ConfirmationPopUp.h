#pragma once
#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "game/ui/IAnimationScript.h"
#include "game/ui/PopUp.h"

// A popup asking yes or no. Either button resets and hides the popup, then runs its
// callback, then clicks.
class ConfirmationPopUp : public PopUp<ConfirmationPopUp>, public IAnimationScript {
public:
    engine::ui::Button* NoButton = nullptr;
    engine::ui::Button* YesButton = nullptr;
    engine::GameObject* animatingContainer = nullptr;
    glm::vec3 animatingContainerInitialPosition{0.0f};

    void ShowPopup() override { PopUp::ShowPopup(); }
    void HidePopup() override { PopUp::HidePopup(); }
    void LeanMove() override;
    void LeanReset() override;

    // The popup in the menus' style under a canvas ("ConfirmationPopUp" with buttons
    // "YesButton" and "NoButton"), hidden, its panel waiting above the screen.
    static ConfirmationPopUp* Create(engine::Transform& canvas);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
