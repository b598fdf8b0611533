#pragma once
#include "engine/core/Templates.h"
#include "game/match/offline/CharacterTemplate.h"
#include "game/scenes/play/PlaySceneData.h"

// The templates of the offline match, made from the scene values.
class PlayTemplates {
public:
    static CharacterTemplate Player(const PlaySceneData& data, const std::string& characterShortCode);
    static CharacterTemplate Bot(const PlaySceneData& data, const std::string& characterShortCode);
    static engine::Template Ball(const PlaySceneData& data);
    // The two-stick controls; with autoplay the local player's autopilot works them.
    static engine::Template Controls(const PlaySceneData& data, bool autoplay);
    // The offline set-up itself, with its spots and all the templates above.
    static engine::Template SinglePlayerGame(const PlaySceneData& data, bool autoplay);
};
