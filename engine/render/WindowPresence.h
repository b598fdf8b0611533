#pragma once

namespace engine {

// Whether the player has the game in front of them, from the window's focus and minimise
// events (a phone's moves to and from the background count as minimising). The running
// engine is told whenever the application becomes paused or resumes.
class WindowPresence {
public:
    void SetFocused(bool focused);
    void SetMinimised(bool minimised);
    bool paused() const { return minimised_ || !focused_; }

private:
    void Tell() const;

    bool focused_ = true;
    bool minimised_ = false;
};

}  // namespace engine
