/*
 * Checks that window focus and minimising together decide whether the application is paused, and
 * which components hear of it. WindowPresence is not handed the engine, yet its changes must show
 * in the running engine's paused state and reach listeners through OnApplicationPause. The second
 * test sets the pause on the engine directly, to look at the choice of listeners alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/WindowPresence.h"

namespace {

class PauseListener : public engine::Component {
public:
    // Keeps the calls in order, so a repeated or missing notification shows up as a different
    // sequence.
    std::vector<bool> told;
    void OnApplicationPause(bool paused) override { told.push_back(paused); }
};

// The window's events as they come: each step is one event and the pause it must leave.
TEST(WindowPresenceTest, FocusAndMinimisingPauseAndResumeTheApplicationOncePerChange) {
    engine::Engine running;
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<PauseListener>();
    engine::WindowPresence presence;
    enum Event { LoseFocus, GainFocus, Minimise, Restore };
    struct Step {
        Event event;
        bool paused;
    };
    // The application runs only while the window is both focused and not minimised, so Restore
    // alone leaves it paused until the focus returns.
    const Step steps[] = {
        {GainFocus, false},  // already in front: nothing to tell
        {LoseFocus, true},  {LoseFocus, true},   // a repeat tells nothing more
        {GainFocus, false}, {Minimise, true},
        {LoseFocus, true},   // minimising takes the focus too
        {Restore, true},     // back on screen, but not yet in front
        {GainFocus, false},
    };
    std::vector<bool> expected;
    bool last = false;
    for (const Step& step : steps) {
        switch (step.event) {
            case LoseFocus: presence.SetFocused(false); break;
            case GainFocus: presence.SetFocused(true); break;
            case Minimise: presence.SetMinimised(true); break;
            case Restore: presence.SetMinimised(false); break;
        }
        EXPECT_EQ(presence.paused(), step.paused);
        EXPECT_EQ(running.applicationPaused(), step.paused);
        // Only a change of state is expected to reach the listener: these eight steps give true,
        // false, true, false.
        if (step.paused != last) expected.push_back(step.paused);
        last = step.paused;
    }
    EXPECT_EQ(listener->told, expected);
}

TEST(WindowPresenceTest, OnlyLiveComponentsAreTold) {
    engine::Engine running;
    auto* live = engine::GameObject::Create("Live")->AddComponent<PauseListener>();
    auto* disabled = engine::GameObject::Create("Disabled")->AddComponent<PauseListener>();
    disabled->SetEnabled(false);
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    // This component stays enabled itself; deactivating its parent is what must silence it.
    auto* inactive = engine::GameObject::Create("Child", &hidden->transform())->AddComponent<PauseListener>();
    hidden->SetActive(false);

    running.SetApplicationPaused(true);
    EXPECT_EQ(live->told, std::vector<bool>{true});
    EXPECT_TRUE(disabled->told.empty());
    EXPECT_TRUE(inactive->told.empty());
}

}  // namespace
