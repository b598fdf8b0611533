/*
 * Creates the outfit and paddle materials on first use and returns the same lists afterwards, so
 * callers receive the same material objects rather than copies. Neither list may become empty,
 * because CharacterModel takes the first entry of each as its default.
 */
#include "game/gameplay/players/models/CosmeticMaterials.h"

const std::vector<std::shared_ptr<engine::Material>>& CosmeticMaterials::Outfits() {
    static const std::vector<std::shared_ptr<engine::Material>> outfits = {
        engine::Material::Colored("outfit_1", {0.84f, 0.16f, 0.18f, 1.0f}),  // red
        engine::Material::Colored("outfit_2", {0.14f, 0.36f, 0.80f, 1.0f}),  // blue
        engine::Material::Colored("outfit_3", {0.20f, 0.66f, 0.32f, 1.0f}),  // green
    };
    return outfits;
}

const std::vector<std::shared_ptr<engine::Material>>& CosmeticMaterials::Paddles() {
    static const std::vector<std::shared_ptr<engine::Material>> paddles = {
        engine::Material::Colored("paddle_1", {1.00f, 0.55f, 0.10f, 1.0f}),  // orange
        engine::Material::Colored("paddle_2", {0.10f, 0.72f, 0.74f, 1.0f}),  // teal
        engine::Material::Colored("paddle_3", {0.55f, 0.25f, 0.78f, 1.0f}),  // purple
    };
    return paddles;
}
