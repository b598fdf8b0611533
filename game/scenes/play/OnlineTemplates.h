#pragma once
#include <string>

#include "engine/core/Templates.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/scenes/play/PlaySceneData.h"

// The templates of the online match, made from the scene values: the networked players of
// both sides for every character, the two networked reticles and the networked ball, all
// registered by resource path for the room service to build, and the set-up itself.
class OnlineTemplates {
public:
    static engine::Template Player(const PlaySceneData& data, const std::string& characterShortCode, TeamType team);
    static engine::Template Reticle(const PlaySceneData& data, TeamType team);
    static engine::Template Ball(const PlaySceneData& data);
    // Registers every networked template above by its path.
    static void RegisterNetworked(const PlaySceneData& data);
    static engine::Template MultiplayerGame(const PlaySceneData& data, bool autoplay);
};
