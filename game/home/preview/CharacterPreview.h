#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
}
class CharacterSelectionData;

// Builds one preview character of the home scene: the playable model of the code, idling,
// with its outfit and paddle looks and the three outfit pictures of the outfit screen.
class CharacterPreview {
public:
    // Null (and an error in the log) for a code that names no character.
    static CharacterSelectionData* Build(engine::Transform& parent, const std::string& shortCode, int id);
};
