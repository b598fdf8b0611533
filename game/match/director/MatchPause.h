#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Stops a training match and lets it go on: time stands still (physics, the rally pause
// and the banners with it), the sounds playing hold, and the local player's controls go
// away until the match resumes. The pause button, Escape and losing the window's focus
// pause; the pause panel resumes or leaves. An online match runs on every device at once
// and is never paused: its pause button says so.
class MatchPause : public engine::Component {
public:
    static constexpr const char* OnlineRefusal = "Online matches cannot be paused";

    engine::ui::Button* pauseButton = nullptr;
    // Shown under the pause button in an online match.
    engine::ui::Text* refusalText = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::ui::Button* resumeButton = nullptr;
    engine::ui::Button* leaveButton = nullptr;
    // The autopilot's matches play on whatever the window does.
    bool pauseOnFocusLoss = true;

    // A training match that is not over.
    bool CanPause() const;
    bool IsPaused() const { return paused_; }
    bool PanelShown() const;
    // With or without the pause panel (the leave confirmation brings its own); false when
    // this match cannot be paused. Pausing a paused match only shows the panel if asked.
    bool Pause(bool showPanel = true);
    void Resume();
    // Leaves the match from the pause panel, as the game-over screen's home button does.
    void LeaveMatch();

protected:
    void Start() override;
    void OnApplicationPause(bool applicationPaused) override;
    void OnDisable() override;
    void Update() override;

private:
    void OnEscape();

    bool paused_ = false;
    float timeScaleBefore_ = 1.0f;
    bool controlsShownBefore_ = false;
    bool escapeHeld_ = false;
};
