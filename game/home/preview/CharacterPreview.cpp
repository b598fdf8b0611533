/*
 * Assembles a preview by building the model on a fresh root object, then attaching a
 * CharacterSelectionData that points at the model's body and paddle and carries the cosmetic
 * looks.
 */
#include "game/home/preview/CharacterPreview.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/players/models/CharacterModel.h"
#include "game/gameplay/players/models/CosmeticMaterials.h"
#include "game/home/preview/OutfitPictures.h"
#include "game/services/shop/CharacterSelectionData.h"

CharacterSelectionData* CharacterPreview::Build(engine::Transform& parent, const std::string& shortCode, int id) {
    auto* root = engine::GameObject::Create("Preview " + shortCode, &parent);
    CharacterModel* model = CharacterModel::Build(*root, shortCode);
    // The root had to exist before the model could be built on it, so a failed build must remove
    // it or an empty object stays under the parent.
    if (!model) {
        engine::Engine::Current().Destroy(root);
        return nullptr;
    }
    auto* preview = root->AddComponent<CharacterSelectionData>();
    preview->id = id;
    preview->characterShortCode = shortCode;
    preview->skinMeshRenderer = model->body();
    preview->myPaddle = model->paddle();
    preview->outfitMaterials = CosmeticMaterials::Outfits();
    preview->paddleMaterial = CosmeticMaterials::Paddles();
    // List position i holds the picture of outfit i + 1, the order the outfit screen's slots read.
    for (int i = 0; i < 3; ++i) preview->buttonSpriteList.push_back(OutfitPictures::Picture(i));
    return preview;
}
