/*
 * Declares the paddle screen, with a price container, status label and button for each of three
 * slots and the character that holds the chosen paddle.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/Screen.h"

class CharacterSelectionData;

// The paddle shop: three paddles to buy and choose, shown in the selected character's hand.
class ShopScreenScreen : public CustomScreenNavigation::Screen, public IAnimationScript {
public:
    engine::GameObject* animatingContainer = nullptr;
    // Hidden once the slot's paddle is owned.
    engine::GameObject* Paddle_1_PriceContainer = nullptr;
    engine::GameObject* Paddle_2_PriceContainer = nullptr;
    engine::GameObject* Paddle_3_PriceContainer = nullptr;
    engine::ui::Text* Paddle_1_StatusText = nullptr;
    engine::ui::Text* Paddle_2_StatusText = nullptr;
    engine::ui::Text* Paddle_3_StatusText = nullptr;
    engine::ui::Button* Paddle_1_Button = nullptr;
    engine::ui::Button* Paddle_2_Button = nullptr;
    engine::ui::Button* Paddle_3_Button = nullptr;
    // Where the panel rests between visits, recorded on enable ahead of the slide.
    glm::vec3 animatingContainerInitialPosition{0.0f};
    // Fetched on each enable; null skips the preview, while the slots still refresh.
    CharacterSelectionData* currentSelectedCharacter = nullptr;

    void LeanMove() override;
    void LeanReset() override;
    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
