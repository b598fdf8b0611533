/*
 * Declares the outfit screen as three parallel slots, each with a button, picture, price container
 * and status label, plus the character they apply to. Start, OnEnable and Refresh gather these
 * into arrays, so the order of the slots matters.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/Screen.h"

class CharacterSelectionData;

// The three outfits of the selected character, bought and chosen while the camera moves close.
class OutfitSelectionScreen : public CustomScreenNavigation::Screen, public IAnimationScript {
public:
    engine::GameObject* animatingContainer = nullptr;
    engine::ui::Button* Outfit_1_Button = nullptr;
    engine::ui::Button* Outfit_2_Button = nullptr;
    engine::ui::Button* Outfit_3_Button = nullptr;
    engine::ui::Image* Outfit_1_OutfitImage = nullptr;
    engine::ui::Image* Outfit_2_OutfitImage = nullptr;
    engine::ui::Image* Outfit_3_OutfitImage = nullptr;
    // Active only while the slot's outfit is not owned.
    engine::GameObject* Outfit_1_PriceContainer = nullptr;
    engine::GameObject* Outfit_2_PriceContainer = nullptr;
    engine::GameObject* Outfit_3_PriceContainer = nullptr;
    engine::ui::Text* Outfit_1_StatusText = nullptr;
    engine::ui::Text* Outfit_2_StatusText = nullptr;
    engine::ui::Text* Outfit_3_StatusText = nullptr;
    // Taken on each enable, before the slide, and put back by LeanReset.
    glm::vec3 animatingContainerInitialPosition{0.0f};
    // Set on enable and kept until the next one; while it is null, Refresh does nothing.
    CharacterSelectionData* currentCharacter = nullptr;

    void LeanMove() override;
    void LeanReset() override;
    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
