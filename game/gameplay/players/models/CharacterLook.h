#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

enum class HairStyle { Short, Buzz, Curly, Ponytail, Long, Bun };

// What sets one playable character apart: build, skin, hair.
struct CharacterLook {
    std::string shortCode;
    bool female = false;
    float height = 1.0f;          // overall scale of the skeleton
    float shoulderWidth = 1.0f;
    float hipWidth = 1.0f;
    float limbThickness = 1.0f;
    float headSize = 1.0f;
    glm::vec4 skin{1.0f};
    glm::vec4 hair{1.0f};
    HairStyle hairStyle = HairStyle::Short;

    // The six characters, "male_1" to "female_3".
    static const std::vector<CharacterLook>& All();
    // Null for a code that names no character.
    static const CharacterLook* Find(std::string_view shortCode);
};
