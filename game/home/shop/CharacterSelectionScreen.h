/*
 * Declares the character browser, which tracks its place by both an index and a pointer to the
 * catalogue's character.
 */
#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screenkit/Screen.h"

class CharacterSelectionData;

// Browse the six characters and buy or select one.
class CharacterSelectionScreen : public CustomScreenNavigation::Screen {
public:
    // Equals currentCharacter's id after enabling and moves together with it in Browse.
    int characterIndex = 0;
    engine::ui::Text* purchaseButtonText = nullptr;
    engine::GameObject* currencyParent = nullptr;
    engine::ui::Button* rightButton = nullptr;
    engine::ui::Button* leftButton = nullptr;
    engine::ui::Button* ChangeOutfitButton = nullptr;
    engine::ui::Button* PurchaseSelectSelecteButton = nullptr;
    // Looked up in the shop on each enable and null when there is no shop or selection; this
    // screen does not delete it.
    CharacterSelectionData* currentCharacter = nullptr;
    // Optional: shows the browsed character's name ("Female 2").
    engine::ui::Text* characterNameText = nullptr;

    void NextChacter();
    void PreviousCharacter();
    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Browse(int step);
};
