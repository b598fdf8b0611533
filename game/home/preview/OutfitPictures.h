#pragma once
#include <memory>

#include "engine/render/Texture.h"

// The pictures of the three outfits for the outfit screen's slots: a shirt in each outfit's colour.
class OutfitPictures {
public:
    // Entry 0, 1, 2 for "outfit_1" .. "outfit_3".
    static std::shared_ptr<engine::Texture> Picture(int index);
};
