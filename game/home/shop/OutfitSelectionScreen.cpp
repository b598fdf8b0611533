/*
 * Lets the player buy or pick one of three outfits for the selected character. Enabling fetches
 * that character, fills in the pictures, sends the camera close and slides the panel in; disabling
 * undoes the camera move and the slide. A button click goes to the shop, and a successful reply
 * runs Refresh, which redraws the slots and dresses the preview from the character's record.
 */
#include "engine/core/ObjectRef.h"
#include "game/home/shop/OutfitSelectionScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Tween.h"
#include "game/home/preview/CameraRotationForCharacterSelectionScreen.h"
#include "game/home/shop/CosmeticSlots.h"
#include "game/home/shop/ShopScreens.h"
#include "game/services/shop/CharacterSelectionData.h"
#include "game/services/shop/ShopManager.h"

void OutfitSelectionScreen::Start() {
    engine::ui::Button* buttons[] = {Outfit_1_Button, Outfit_2_Button, Outfit_3_Button};
    for (int slot = 0; slot < 3; ++slot) {
        if (!buttons[slot]) continue;
        // The slot is captured by value and turned into a code, so slot 0 asks for "outfit_1".
        buttons[slot]->onClick.AddListener([this, slot] {
            ShopManager* shop = SceneShop();
            if (!shop) return;
            engine::ObjectRef self(&gameObject());
            shop->PurchaseOrSelectOutfit("outfit_" + std::to_string(slot + 1), [this, self, slot](bool ok) {
                // The screen may be destroyed before the shop answers; this must stay ahead of any
                // use of this.
                if (!self) return;
                if (!ok) {
                    engine::Log::Info("Show api failure Popup");
                    return;
                }
                if (slot == 0) engine::Log::Info("status true");
                Refresh();
            });
        });
    }
}

void OutfitSelectionScreen::OnEnable() {
    // Saved before LeanMove starts, because LeanReset returns the container to exactly this point.
    if (animatingContainer) animatingContainerInitialPosition = animatingContainer->transform().localPosition();
    ShopManager* shop = SceneShop();
    currentCharacter = shop ? shop->GetSelectedCharacter() : nullptr;
    if (currentCharacter) {
        engine::ui::Image* pictures[] = {Outfit_1_OutfitImage, Outfit_2_OutfitImage, Outfit_3_OutfitImage};
        for (size_t i = 0; i < 3; ++i) {
            // A character with fewer than three pictures leaves the remaining images as they were.
            if (pictures[i] && i < currentCharacter->buttonSpriteList.size()) pictures[i]->sprite = currentCharacter->buttonSpriteList[i];
        }
    }
    if (auto* camera = PreviewCamera()) camera->StartRotate();
    Refresh();
    LeanMove();
}

void OutfitSelectionScreen::OnDisable() {
    if (gameObject().destroyed()) return;  // torn down with its scene: nothing to put back
    if (auto* camera = PreviewCamera()) camera->StopRotate();
    LeanReset();
}

void OutfitSelectionScreen::Refresh() {
    if (!currentCharacter || !currentCharacter->MyData) return;
    std::array<bool, 3> purchased{}, selected{};
    const auto& outfits = currentCharacter->MyData->outfits;
    // Price displays by code; status labels by position in the character's list.
    for (size_t slot = 0; slot < 3; ++slot) {
        // A slot whose code is not in the list stays false and so shows its price.
        for (const OutFitData& outfit : outfits) {
            if (outfit.shortCode == "outfit_" + std::to_string(slot + 1)) purchased[slot] = outfit.isPurchased;
        }
    }
    // This pass has no status texts, so it only switches the price containers. The selected flags
    // are still all false and the returned slot is of no use.
    CosmeticSlots prices{{Outfit_1_PriceContainer, Outfit_2_PriceContainer, Outfit_3_PriceContainer}, {}};
    prices.Refresh(purchased, selected);
    for (size_t i = 0; i < 3; ++i) {
        // Both arrays are refilled for the label pass. Slots past the end of the list count as not
        // owned and read "Purchase".
        purchased[i] = i < outfits.size() && outfits[i].isPurchased;
        selected[i] = i < outfits.size() && outfits[i].isSelected;
    }
    CosmeticSlots labels{{}, {Outfit_1_StatusText, Outfit_2_StatusText, Outfit_3_StatusText}};
    int chosen = labels.Refresh(purchased, selected);
    // Position 1 gives "outfit_2". With no owned and selected outfit the result is -1 and the
    // preview keeps what it wears.
    if (chosen >= 0) currentCharacter->SetOutfit("outfit_" + std::to_string(chosen + 1));
}

void OutfitSelectionScreen::LeanMove() {
    if (animatingContainer) engine::ui::Tween::MoveLocalX(*animatingContainer, 400.0f, 1.0f).SetEase(engine::ui::Ease::OutBounce);
}

void OutfitSelectionScreen::LeanReset() {
    // The call names no target, so it is not limited to this container's tween. It comes before
    // the position is restored so that the slide cannot overwrite it.
    engine::ui::Tween::CancelAll();
    StopAllTasks();
    if (animatingContainer) animatingContainer->transform().SetLocalPosition(animatingContainerInitialPosition);
}
