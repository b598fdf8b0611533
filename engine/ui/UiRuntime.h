#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TweenRunner.h"

namespace engine::ui {

// The user interface's share of every frame, on a hidden object that survives scene loads:
// routes the frame's pointer events in the input phase and steps the value animations in
// the tween phase. Made on first use in each engine.
class UiRuntime : public Component {
public:
    ~UiRuntime() override;
    static UiRuntime& Ensure();

    EventSystem& events() { return events_; }
    TweenRunner& tweens() { return tweens_; }

private:
    EventSystem events_;
    TweenRunner tweens_;
    int inputHandler_ = 0;
    int tweenHandler_ = 0;
    int sceneHandler_ = 0;
};

}  // namespace engine::ui
