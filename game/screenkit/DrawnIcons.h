#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

// The menus' icons and the six avatar pictures, painted by the game at first use.
// Gear, Back, Next, Person, Pair, Play and Shirt are white so an image's colour tints them.
class DrawnIcons {
public:
    static std::shared_ptr<engine::Texture> Coin();
    static std::shared_ptr<engine::Texture> Gear();
    static std::shared_ptr<engine::Texture> Back();
    static std::shared_ptr<engine::Texture> Next();
    static std::shared_ptr<engine::Texture> Trophy();
    static std::shared_ptr<engine::Texture> Person();
    // Two people side by side, the one behind a little smaller.
    static std::shared_ptr<engine::Texture> Pair();
    static std::shared_ptr<engine::Texture> Play();
    static std::shared_ptr<engine::Texture> Shirt();
    static std::shared_ptr<engine::Texture> Paddle();
    // A paddle as the characters hold it: an oval face of this colour, upright on a black grip.
    static std::shared_ptr<engine::Texture> Paddle(const glm::vec4& faceColour);
    static std::shared_ptr<engine::Texture> Video();
    static std::shared_ptr<engine::Texture> Logo();
    // Avatar number 1 to 6; the first for any other number.
    static std::shared_ptr<engine::Texture> Avatar(int number);
    // A rounded rectangle whose corners stay round at this size (canvas units).
    static std::shared_ptr<engine::Texture> RoundedPanel(float width, float height, float radius);
};
