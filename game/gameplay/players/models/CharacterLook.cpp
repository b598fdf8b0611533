/*
 * Keeps the fixed set of playable characters and finds one by its code. The table is built on the
 * first call of All and lives until the program ends, so a pointer returned by Find stays valid
 * and needs no owner.
 */
#include "game/gameplay/players/models/CharacterLook.h"

namespace {
glm::vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace

const std::vector<CharacterLook>& CharacterLook::All() {
    // The numbers scale a base body: 1.00 leaves a measure as it is, 1.22 makes it 22 percent
    // larger. Values follow the field order of the struct.
    static const std::vector<CharacterLook> looks = {
        // code, female, height, shoulders, hips, limbs, head, skin, hair, style
        {"male_1", false, 1.02f, 1.10f, 1.00f, 1.05f, 1.00f, Rgb(241, 204, 176), Rgb(38, 30, 26), HairStyle::Short},
        {"male_2", false, 0.93f, 1.22f, 1.12f, 1.28f, 1.06f, Rgb(198, 140, 100), Rgb(101, 67, 40), HairStyle::Buzz},
        {"male_3", false, 1.06f, 0.96f, 0.94f, 0.88f, 0.96f, Rgb(112, 74, 52), Rgb(20, 18, 18), HairStyle::Curly},
        {"female_1", true, 0.96f, 0.88f, 1.08f, 0.86f, 0.96f, Rgb(250, 214, 196), Rgb(232, 196, 110), HairStyle::Ponytail},
        {"female_2", true, 0.92f, 0.90f, 1.12f, 0.92f, 0.98f, Rgb(222, 168, 128), Rgb(150, 58, 30), HairStyle::Long},
        {"female_3", true, 0.99f, 0.86f, 1.04f, 0.84f, 0.95f, Rgb(92, 60, 44), Rgb(26, 20, 20), HairStyle::Bun},
    };
    return looks;
}

const CharacterLook* CharacterLook::Find(std::string_view shortCode) {
    for (const CharacterLook& look : All()) {
        if (look.shortCode == shortCode) return &look;
    }
    return nullptr;
}
