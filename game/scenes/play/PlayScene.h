#pragma once

namespace engine {
class SceneManager;
}

// The play scene (index 1): the court, the camera, the rules engine, the match director
// with the offline set-up template, the in-match UI, the match sounds and, when the
// process keeps one, the match log.
class PlayScene {
public:
    static constexpr int Index = 1;
    static constexpr const char* Name = "Play";

    // The local player is played by the autopilot (headless self-play and demos).
    static inline bool autoplay = false;

    static void Register(engine::SceneManager& scenes);
    static void Build();
};
