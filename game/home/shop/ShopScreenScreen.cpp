/*
 * Sells and equips three paddles, previewed on the selected character. Enabling shows that
 * character, moves the camera close and slides the panel in, and disabling reverses all three.
 * Clicks go to the shop by paddle code; a successful reply runs Refresh, which reads the shop's
 * paddle list and puts the chosen paddle on the character.
 */
#include "engine/core/ObjectRef.h"
#include "game/home/shop/ShopScreenScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Tween.h"
#include "game/home/preview/CameraRotationForCharacterSelectionScreen.h"
#include "game/home/shop/CosmeticSlots.h"
#include "game/home/shop/ShopScreens.h"
#include "game/screenkit/MenuSound.h"
#include "game/services/shop/CharacterSelectionData.h"
#include "game/services/shop/ShopManager.h"

void ShopScreenScreen::Start() {
    engine::ui::Button* buttons[] = {Paddle_1_Button, Paddle_2_Button, Paddle_3_Button};
    for (int slot = 0; slot < 3; ++slot) {
        if (!buttons[slot]) continue;
        buttons[slot]->onClick.AddListener([this, slot] {
            MenuSound::PlayButtonTap();
            ShopManager* shop = SceneShop();
            if (!shop) return;
            // Guards the reply, which may arrive after this screen has been destroyed; the
            // callback tests it before using this.
            engine::ObjectRef self(&gameObject());
            shop->PurchaseOrSelectPaddle("paddle_" + std::to_string(slot + 1), [this, self](bool ok) {
                if (!self) return;
                if (ok) Refresh();
                else engine::Log::Info("Show api failure Popup");
            });
        });
    }
}

void ShopScreenScreen::OnEnable() {
    // Has to come before LeanMove, which shifts the container away from the position LeanReset
    // restores.
    if (animatingContainer) animatingContainerInitialPosition = animatingContainer->transform().localPosition();
    ShopManager* shop = SceneShop();
    currentSelectedCharacter = shop ? shop->GetSelectedCharacter() : nullptr;
    if (currentSelectedCharacter) {
        // Dressed before it is shown, so the character appears in its selected outfit.
        currentSelectedCharacter->SetSelectedOutfit();
        currentSelectedCharacter->Show();
    }
    if (auto* camera = PreviewCamera()) camera->StartRotate();
    Refresh();
    LeanMove();
}

void ShopScreenScreen::OnDisable() {
    if (gameObject().destroyed()) return;  // torn down with its scene: nothing to put back
    // Uses the pointer saved on enable, so the character hidden is the one this screen showed,
    // even if the shop's selection has changed since.
    if (currentSelectedCharacter) currentSelectedCharacter->Hide();
    LeanReset();
    if (auto* camera = PreviewCamera()) camera->StopRotate();
}

void ShopScreenScreen::Refresh() {
    ShopManager* shop = SceneShop();
    if (!shop) return;
    // Paddles belong to the shop's data rather than to a character, so labels and prices are
    // filled in even when no character is selected.
    const auto& paddles = shop->shopData_Ref.paddles;
    std::array<bool, 3> purchased{}, selected{};
    for (size_t slot = 0; slot < 3; ++slot) {
        for (const PaddleData& paddle : paddles) {
            // Prices are matched by code, so the list's order does not affect them, and a paddle
            // not listed keeps its price showing.
            if (paddle.shortcode == "paddle_" + std::to_string(slot + 1)) purchased[slot] = paddle.isPurchased;
        }
    }
    // Only the price containers are given here, so the pass leaves the labels alone and its return
    // value is ignored.
    CosmeticSlots prices{{Paddle_1_PriceContainer, Paddle_2_PriceContainer, Paddle_3_PriceContainer}, {}};
    prices.Refresh(purchased, selected);
    for (size_t i = 0; i < 3; ++i) {
        // The label pass goes by list position instead, and the bounds check makes missing entries
        // read "Purchase".
        purchased[i] = i < paddles.size() && paddles[i].isPurchased;
        selected[i] = i < paddles.size() && paddles[i].isSelected;
    }
    CosmeticSlots labels{{}, {Paddle_1_StatusText, Paddle_2_StatusText, Paddle_3_StatusText}};
    int chosen = labels.Refresh(purchased, selected);
    // Position 0 gives "paddle_1"; -1 means no owned paddle is selected, and the one in hand
    // stays.
    if (chosen >= 0 && currentSelectedCharacter) currentSelectedCharacter->SetPaddle("paddle_" + std::to_string(chosen + 1));
}

void ShopScreenScreen::LeanMove() {
    if (animatingContainer) engine::ui::Tween::MoveLocalY(*animatingContainer, 0.0f, 1.0f).SetEase(engine::ui::Ease::OutBounce);
}

void ShopScreenScreen::LeanReset() {
    // Stops running motion first, then restores the position, so no later tween step moves the
    // container off it.
    engine::ui::Tween::CancelAll();
    StopAllTasks();
    if (animatingContainer) animatingContainer->transform().SetLocalPosition(animatingContainerInitialPosition);
}
