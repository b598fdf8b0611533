/*
 * Declares the avatar screen, whose buttons and sliding container are plain pointers that may stay
 * null, in which case the code passes over them.
 */
#pragma once
#include <array>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/Screen.h"

// Six profile pictures to choose from.
class AvatarScreen : public CustomScreenNavigation::Screen, public IAnimationScript {
public:
    engine::ui::Button* Avatar_1_Button = nullptr;
    engine::ui::Button* Avatar_2_Button = nullptr;
    engine::ui::Button* Avatar_3_Button = nullptr;
    engine::ui::Button* Avatar_4_Button = nullptr;
    engine::ui::Button* Avatar_5_Button = nullptr;
    engine::ui::Button* Avatar_6_Button = nullptr;
    engine::GameObject* animatingContainer = nullptr;
    // Rest position, saved on each enable and restored by LeanReset.
    glm::vec3 animatingContainerInitialPosition{0.0f};

    void LeanMove() override;
    void LeanReset() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override {
        // A destroyed object is left alone, since LeanReset would touch its container and tasks.
        if (!gameObject().destroyed()) LeanReset();
    }
};
