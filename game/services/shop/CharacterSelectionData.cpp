/*
 * Ties a scene character to its catalogue record by short code and dresses it by swapping
 * materials picked through CodeIndex. Codes without a matching material leave the model as it was.
 */
#include "game/services/shop/CharacterSelectionData.h"

#include "engine/core/GameObject.h"

// Tries the three valid codes in turn: "outfit_2" with prefix "outfit_" gives 1, while "outfit_4"
// gives -1.
int CharacterSelectionData::CodeIndex(const std::string& code, const std::string& prefix) {
    for (int i = 0; i < 3; ++i) {
        if (code == prefix + std::to_string(i + 1)) return i;
    }
    return -1;
}

void CharacterSelectionData::SetData(CharacterData& record) {
    if (record.shortcode.value_or("") != characterShortCode) return;
    // Points into the caller's catalogue, so it must be bound again whenever that catalogue is
    // replaced.
    MyData = &record;
    Hide();
}

void CharacterSelectionData::Show() { gameObject().SetActive(true); }
void CharacterSelectionData::Hide() { gameObject().SetActive(false); }

void CharacterSelectionData::SetOutfit(const std::string& code) {
    int index = CodeIndex(code, "outfit_");
    if (index < 0 || !skinMeshRenderer || index >= static_cast<int>(outfitMaterials.size())) return;
    auto materials = skinMeshRenderer->materials();
    // The body's other materials are kept; an empty list first gets the slot written next.
    if (materials.empty()) materials.resize(1);
    materials[0] = outfitMaterials[static_cast<size_t>(index)];
    skinMeshRenderer->SetMaterials(std::move(materials));
}

void CharacterSelectionData::SetSelectedOutfit() {
    if (!MyData) return;
    for (const OutFitData& outfit : MyData->outfits) {
        if (outfit.isSelected) {
            SetOutfit(outfit.shortCode.value_or(""));
            return;
        }
    }
}

void CharacterSelectionData::SetPaddle(const std::string& code) {
    paddleShortCode = code;
    int index = CodeIndex(code, "paddle_");
    if (index < 0 || !myPaddle || index >= static_cast<int>(paddleMaterial.size())) return;
    myPaddle->SetMaterial(paddleMaterial[static_cast<size_t>(index)]);
}
