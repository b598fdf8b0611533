#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"

// The swappable looks shared by every character: outfits "outfit_1".."outfit_3" and paddles
// "paddle_1".."paddle_3", in code order and named by their codes.
class CosmeticMaterials {
public:
    static const std::vector<std::shared_ptr<engine::Material>>& Outfits();
    static const std::vector<std::shared_ptr<engine::Material>>& Paddles();
};
