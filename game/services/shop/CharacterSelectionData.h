#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/services/rest/ShopRecords.h"

// A character standing in the home scene for the selection screens, bound to its shop record.
class CharacterSelectionData : public engine::Component {
public:
    int id = 0;
    std::string characterShortCode;
    std::string paddleShortCode;
    // The body; its first material is the outfit.
    engine::SkinnedMeshRenderer* skinMeshRenderer = nullptr;
    engine::MeshRenderer* myPaddle = nullptr;
    // Entries 0, 1, 2 for the codes ending in 1, 2, 3.
    std::vector<std::shared_ptr<engine::Material>> outfitMaterials;
    std::vector<std::shared_ptr<engine::Material>> paddleMaterial;
    std::vector<std::shared_ptr<engine::Texture>> buttonSpriteList;
    // The character's record in the shop catalogue; null until bound.
    CharacterData* MyData = nullptr;

    void SetData(CharacterData& record);
    void Show();
    void Hide();
    void SetOutfit(const std::string& code);
    void SetSelectedOutfit();
    void SetPaddle(const std::string& code);

    // 0, 1 or 2 for "<prefix>1" .. "<prefix>3"; -1 for any other code.
    static int CodeIndex(const std::string& code, const std::string& prefix);
};
