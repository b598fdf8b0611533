/*
 * Declares a screen whose four mode buttons animate in when it is enabled and are put back when it
 * is disabled. The button pointers may stay null; the code checks each before using it.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/Screen.h"

// The match-mode screen: singles, doubles, tournament and training; the buttons bounce in.
class GameSelectModeScreen : public CustomScreenNavigation::Screen, public IAnimationScript {
public:
    engine::GameObject* animatingContainer = nullptr;
    glm::vec3 animatingContainerInitialPosition{0.0f};
    engine::ui::Button* singlesRoomButton = nullptr;
    engine::ui::Button* doublesRoomButton = nullptr;
    engine::ui::Button* tournamentRoomButton = nullptr;
    engine::ui::Button* trainingRoomButton = nullptr;
    // Local positions, recorded in Start and written back by LeanReset; zero for a button that is
    // not set.
    glm::vec3 singlesRoomButtonInitPosition{0.0f};
    glm::vec3 doublesRoomButtonInitPosition{0.0f};
    glm::vec3 tournamentRoomButtonInitPosition{0.0f};
    glm::vec3 trainingRoomButtonInitPosition{0.0f};

    void LeanMove() override;
    void LeanReset() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override {
        // During destruction the reset is skipped, as LeanReset would reach into the buttons'
        // transforms.
        if (!gameObject().destroyed()) LeanReset();
    }
};
