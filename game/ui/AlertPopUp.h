#pragma once
#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "game/ui/IAnimationScript.h"
#include "game/ui/PopUp.h"

// A popup with one button that only closes it. Its panel drops in with a bounce.
class AlertPopUp : public PopUp<AlertPopUp>, public IAnimationScript {
public:
    engine::ui::Button* ConfirmButton = nullptr;
    engine::GameObject* animatingContainer = nullptr;
    glm::vec3 animatingContainerInitialPosition{0.0f};

    void ShowPopup() override { PopUp::ShowPopup(); }
    void HidePopup() override { PopUp::HidePopup(); }
    void LeanMove() override;
    void LeanReset() override;

    // The popup in the menus' style under a canvas, hidden, its panel waiting above the screen.
    static AlertPopUp* Create(engine::Transform& canvas);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
