#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace engine

// Dresses a match character: swaps the outfit material on its body and the paddle material
// on its paddle by short code ("outfit_1".."outfit_3", "paddle_1".."paddle_3").
class PlayerTextureUpdate : public engine::Component {
public:
    // Template settings. Empty renderers are looked up on the character model, empty lists
    // take the game's cosmetic materials.
    engine::SkinnedMeshRenderer* skinMeshRenderer = nullptr;
    engine::MeshRenderer* myPaddle = nullptr;
    std::vector<std::shared_ptr<engine::Material>> outfitMaterialsList;
    std::vector<std::shared_ptr<engine::Material>> padddleMaterialsList;

    const std::string& CharacterShortCode() const { return characterShortCode; }
    void SetCharacterShortCode(const std::string& code) { characterShortCode = code; }
    const std::string& OutfitShortCode() const { return outfitShortCode; }
    void SetOutfitShortCode(const std::string& code) { outfitShortCode = code; }

    void SetOutfit(const std::string& code);
    void SetPaddle(const std::string& code);
    void SetRandomOutfit();
    void SetRandomPaddle();
    std::string GetRandomOutfitName() const;
    // A random outfit code that is not `taken` (another player's outfit), so that the two
    // can be told apart; any of the three when `taken` names none of them.
    std::string GetRandomOutfitNameOtherThan(const std::string& taken) const;
    std::string GetRandomPaddleName() const;

protected:
    void Awake() override;

    std::string characterShortCode;
    std::string outfitShortCode;

private:
    void DressBody(std::shared_ptr<engine::Material> material);
    void DressPaddle(std::shared_ptr<engine::Material> material);
};
