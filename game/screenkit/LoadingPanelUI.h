#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The panel shown while the game waits: a message, a timer counting the seconds and, after
// maxTime seconds, a back button that gives up the wait.
class LoadingPanelUI : public engine::Component {
public:
    int maxTime = 30;
    engine::ui::Text* loadingMessageText = nullptr;
    engine::ui::Text* loadingTimerText = nullptr;
    engine::ui::Button* BackButton = nullptr;

    // What the back button asks of the online session after hiding the panel (leave the room).
    static inline std::function<void()> leaveRoomRequest;

    void Show();
    void Show(const std::string& message);
    void Show(const std::string& message, bool enableBackButtonTimer);
    void Hide();
    void ResetLoadingPanel();

    // The panel in the menus' style under a canvas ("LoadingPanel"), hidden.
    static LoadingPanelUI* Create(engine::Transform& canvas);

protected:
    void Start() override;

private:
    engine::Task CountUp();
    void StopCountUp();
    engine::TaskId countUp_ = 0;
};
