/*
 * Turns cosmetic codes or random picks into materials and puts them in the first slot of the body
 * or paddle renderer. Awake fills whatever the template left empty, so it has to run before codes
 * can be resolved against the default lists. The methods that return random names only choose a
 * code; nothing is worn until that code goes to SetOutfit or SetPaddle.
 */
#include "game/gameplay/players/appearance/PlayerTextureUpdate.h"

#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/players/models/CharacterModel.h"
#include "game/gameplay/players/models/CosmeticMaterials.h"

namespace {

// Entry n-1 of the list for "<prefix>n" with n in 1..3; null for any other code.
std::shared_ptr<engine::Material> ByCode(const std::vector<std::shared_ptr<engine::Material>>& list,
                                         const std::string& prefix, const std::string& code) {
    // The size check covers lists shorter than three: "outfit_2" gives list[1], or null when the
    // list holds one entry.
    for (size_t i = 0; i < 3 && i < list.size(); ++i) {
        if (code == prefix + std::to_string(i + 1)) return list[i];
    }
    return nullptr;
}

}  // namespace

void PlayerTextureUpdate::Awake() {
    if (auto* model = GetComponentInChildren<CharacterModel>(true)) {
        if (!skinMeshRenderer) skinMeshRenderer = model->body();
        if (!myPaddle) myPaddle = model->paddle();
        if (characterShortCode.empty()) characterShortCode = model->look().shortCode;
    }
    if (outfitMaterialsList.empty()) outfitMaterialsList = CosmeticMaterials::Outfits();
    if (padddleMaterialsList.empty()) padddleMaterialsList = CosmeticMaterials::Paddles();
}

// A code that matches no entry still reaches DressBody, which then puts a null material in the
// slot.
void PlayerTextureUpdate::SetOutfit(const std::string& code) { DressBody(ByCode(outfitMaterialsList, "outfit_", code)); }

void PlayerTextureUpdate::SetPaddle(const std::string& code) { DressPaddle(ByCode(padddleMaterialsList, "paddle_", code)); }

void PlayerTextureUpdate::SetRandomOutfit() {
    if (outfitMaterialsList.empty()) return;
    // The upper bound is exclusive, so the size itself is never drawn; the pick covers the whole
    // list, even beyond three entries.
    DressBody(outfitMaterialsList[engine::Random::Range(0, static_cast<int>(outfitMaterialsList.size()))]);
}

void PlayerTextureUpdate::SetRandomPaddle() {
    if (padddleMaterialsList.empty()) return;
    auto material = padddleMaterialsList[engine::Random::Range(0, static_cast<int>(padddleMaterialsList.size()))];
    DressPaddle(material);
    engine::Log::Info("shortCode: " + (material ? material->name : std::string()));
}

std::string PlayerTextureUpdate::GetRandomOutfitName() const { return "outfit_" + std::to_string(engine::Random::Range(1, 4)); }

std::string PlayerTextureUpdate::GetRandomOutfitNameOtherThan(const std::string& taken) const {
    int takenNumber = 0;
    for (int n = 1; n <= 3; ++n)
        if (taken == "outfit_" + std::to_string(n)) takenNumber = n;
    if (takenNumber == 0) return GetRandomOutfitName();
    // Draws from the two codes left and steps over the taken one, so no redraw is needed and both
    // are equally likely. With 2 taken, a draw of 1 stays 1 and a draw of 2 becomes 3.
    int n = engine::Random::Range(1, 3);
    if (n >= takenNumber) ++n;
    return "outfit_" + std::to_string(n);
}

std::string PlayerTextureUpdate::GetRandomPaddleName() const { return "paddle_" + std::to_string(engine::Random::Range(1, 4)); }

void PlayerTextureUpdate::DressBody(std::shared_ptr<engine::Material> material) {
    if (!skinMeshRenderer) return;
    // Works on a copy of the whole list, so the materials in the other slots are kept when it is
    // set back. An empty list gets one slot first, so that index 0 exists.
    auto list = skinMeshRenderer->materials();
    if (list.empty()) list.resize(1);
    list[0] = std::move(material);
    skinMeshRenderer->SetMaterials(std::move(list));
}

void PlayerTextureUpdate::DressPaddle(std::shared_ptr<engine::Material> material) {
    if (!myPaddle) return;
    auto list = myPaddle->materials;
    if (list.empty()) list.resize(1);
    list[0] = std::move(material);
    myPaddle->materials = std::move(list);
}
