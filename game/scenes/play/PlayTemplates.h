#pragma once
#include "engine/core/Templates.h"
#include "game/gameplay/players/controller/PlayerCharacterBuilder.h"
#include "game/match/offline/CharacterTemplate.h"
#include "game/scenes/play/PlaySceneData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The templates of the offline match, made from the scene values.
class PlayTemplates {
public:
    // A character's build settings from the scene values.
    static PlayerCharacterBuilder::Settings CharacterSettings(const PlaySceneData& data, const std::string& code);
    static CharacterTemplate Player(const PlaySceneData& data, const std::string& characterShortCode);
    static CharacterTemplate Bot(const PlaySceneData& data, const std::string& characterShortCode);
    static engine::Template Ball(const PlaySceneData& data);
    // The two-stick controls; with autoplay the local player's autopilot works them.
    // Offline, the autopilot plays at the configured skill ("autoplay.skill") and times its
    // swings for shot windows that close again.
    static engine::Template Controls(const PlaySceneData& data, bool autoplay, bool offline = false);
    // The four spawn spots of a match set-up, under its root: each side's right and left server spot.
    struct SpawnSpots {
        engine::Transform* teamA_right = nullptr;
        engine::Transform* teamA_left = nullptr;
        engine::Transform* teamB_right = nullptr;
        engine::Transform* teamB_left = nullptr;
    };
    static SpawnSpots AddSpawnSpots(engine::GameObject& root, const PlaySceneData& data);
    // A named spot under a set-up's root.
    static engine::Transform* AddSpot(engine::GameObject& root, const char* name, const glm::vec3& position);
    // The offline set-up itself, with its spots and all the templates above.
    static engine::Template SinglePlayerGame(const PlaySceneData& data, bool autoplay);
};
