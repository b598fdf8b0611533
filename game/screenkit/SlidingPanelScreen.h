#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/Screen.h"

// A screen whose panel (the animating container) drops into place with a bounce each time
// it is shown and goes back where it was laid out when hidden.
class SlidingPanelScreen : public CustomScreenNavigation::Screen, public IAnimationScript {
public:
    engine::GameObject* animatingContainer = nullptr;
    glm::vec3 animatingContainerInitialPosition{0.0f};

    void LeanMove() override;
    void LeanReset() override;

protected:
    void OnEnable() override;
    void OnDisable() override {
        if (!gameObject().destroyed()) LeanReset();
    }
};
