/*
 * Shows one catalogue character at a time and keeps the name, status label, price and outfit
 * button in line with its record. Enabling starts from the selected character; the arrows go
 * through Browse, which swaps the shown character, and the purchase button asks the shop to buy or
 * select it. Both paths end in Refresh, which reads the record anew, so the screen holds no copy
 * of the ownership state.
 */
#include "engine/core/ObjectRef.h"
#include "game/home/shop/CharacterSelectionScreen.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/shop/ShopScreens.h"
#include "game/services/shop/CharacterSelectionData.h"
#include "game/services/shop/ShopManager.h"

namespace {
// Switches the part's whole game object, and accepts null for parts the scene leaves out.
void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}

// "female_2" -> "Female 2".
std::string DisplayName(std::string code) {
    for (char& c : code) {
        if (c == '_') c = ' ';
    }
    // An empty code has no first letter to raise. The cast is needed because toupper is undefined
    // for negative char values.
    if (!code.empty()) code[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
    return code;
}
}  // namespace

void CharacterSelectionScreen::Start() {
    if (rightButton) rightButton->onClick.AddListener([this] { NextChacter(); });
    if (leftButton) leftButton->onClick.AddListener([this] { PreviousCharacter(); });
    if (ChangeOutfitButton) {
        ChangeOutfitButton->onClick.AddListener([] {
            if (HomeSceneManager::Instance && HomeSceneManager::Instance->HomeSceneUIManager_Instance) {
                HomeSceneManager::Instance->HomeSceneUIManager_Instance->ShowOutfitSelectionScreen();
            }
        });
    }
    if (PurchaseSelectSelecteButton) {
        PurchaseSelectSelecteButton->onClick.AddListener([this] {
            ShopManager* shop = SceneShop();
            if (!shop) return;
            // The reply may come after the screen is gone, so the callback tests this reference
            // before it touches the captured this.
            engine::ObjectRef self(&gameObject());
            // The index is the one at the time of the click. If the player browses on before the
            // reply, Refresh describes the character shown by then.
            shop->PurchaseOrSelectCharacter(characterIndex, [this, self](bool ok) {
                if (!self) return;
                if (ok) Refresh();
                else engine::Log::Info("Show api call failure popup");
            });
        });
    }
}

void CharacterSelectionScreen::OnEnable() {
    ShopManager* shop = SceneShop();
    currentCharacter = shop ? shop->GetSelectedCharacter() : nullptr;
    if (!currentCharacter) return;
    currentCharacter->SetSelectedOutfit();
    currentCharacter->Show();
    // The arrows step from this id, so browsing continues from the selected character rather than
    // from the last one viewed.
    characterIndex = currentCharacter->id;
    Refresh();
    engine::Log::Info("currentCharacter " + currentCharacter->characterShortCode);
}

void CharacterSelectionScreen::OnDisable() {
    if (gameObject().destroyed()) return;  // torn down with its scene: nothing to put back
    SetShown(leftButton, true);
    SetShown(rightButton, true);
    SetShown(ChangeOutfitButton, true);
    SetShown(PurchaseSelectSelecteButton, true);
}

void CharacterSelectionScreen::Refresh() {
    // Hidden first and shown again only for a character that is both owned and selected, so the
    // early return below also leaves it hidden.
    SetShown(ChangeOutfitButton, false);
    if (characterNameText && currentCharacter) characterNameText->text = DisplayName(currentCharacter->characterShortCode);
    // Without a record the status label and price keep their previous state.
    if (!currentCharacter || !currentCharacter->MyData) return;
    const CharacterData& record = *currentCharacter->MyData;
    if (record.isPurchased) {
        if (currencyParent) currencyParent->SetActive(false);
        if (record.isSelected) {
            if (purchaseButtonText) purchaseButtonText->text = "SELECTED";
            SetShown(ChangeOutfitButton, true);
        } else if (purchaseButtonText) {
            purchaseButtonText->text = "SELECT";
        }
    } else {
        if (purchaseButtonText) purchaseButtonText->text = "PURCHASE";
        if (currencyParent) currencyParent->SetActive(true);
    }
}

void CharacterSelectionScreen::NextChacter() { Browse(+1); }
void CharacterSelectionScreen::PreviousCharacter() { Browse(-1); }

void CharacterSelectionScreen::Browse(int step) {
    ShopManager* shop = SceneShop();
    if (!shop) return;
    // Stops at both ends without wrapping: with six characters, index 4 can step to 5, but 5
    // cannot go right and 0 cannot go left.
    bool canMove = step > 0 ? characterIndex < shop->GetCharacterCount() - 1 : characterIndex > 0;
    if (canMove) {
        // Index and pointer change only when the lookup succeeds, so they keep naming the same
        // character. The old one is hidden before its pointer is overwritten.
        if (CharacterSelectionData* next = shop->GetCharacterByID(characterIndex + step)) {
            if (currentCharacter) currentCharacter->Hide();
            characterIndex += step;
            currentCharacter = next;
            currentCharacter->SetSelectedOutfit();
        }
    }
    if (currentCharacter) currentCharacter->Show();
    Refresh();
}
