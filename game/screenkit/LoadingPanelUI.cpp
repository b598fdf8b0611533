/*
 * Shows a waiting panel over the whole screen, with a message and, on request, a count of seconds.
 * When the count passes maxTime, the number gives way to a back button, which hides the panel and
 * calls leaveRoomRequest if one is set. The count is a task whose handle is kept in countUp_, and
 * showing with the timer, hiding and resetting all stop it through StopCountUp.
 */
#include "game/screenkit/LoadingPanelUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"
#include "game/screenkit/DrawnIcons.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Palette.h"

namespace {
void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}
}  // namespace

void LoadingPanelUI::Start() {
    if (!BackButton) return;
    BackButton->onClick.AddListener([this] {
        // Hiding comes first so that a request which shows the panel again is not undone.
        Hide();
        if (leaveRoomRequest) leaveRoomRequest();
    });
}

void LoadingPanelUI::Show() { gameObject().SetActive(true); }

void LoadingPanelUI::Show(const std::string& message) {
    if (loadingMessageText) loadingMessageText->text = message;
    SetShown(loadingMessageText, true);
    gameObject().SetActive(true);
}

void LoadingPanelUI::Show(const std::string& message, bool enableBackButtonTimer) {
    if (loadingMessageText) loadingMessageText->text = message;
    SetShown(loadingMessageText, true);
    SetShown(loadingTimerText, true);
    gameObject().SetActive(true);
    // Every caller asks for the timer; without it the panel shows like Show(message).
    if (!enableBackButtonTimer) return;
    // An earlier count must end first, or two tasks would write to the same text.
    StopCountUp();
    countUp_ = StartTask(CountUp());
}

void LoadingPanelUI::Hide() {
    // A count left running could bring up the back button after the parts were put away.
    StopCountUp();
    gameObject().SetActive(false);
    SetShown(BackButton, false);
    SetShown(loadingTimerText, false);
    SetShown(loadingMessageText, false);
}

// Puts away the timer and back button but leaves the panel and its message as they are.
void LoadingPanelUI::ResetLoadingPanel() {
    SetShown(loadingTimerText, false);
    SetShown(BackButton, false);
    StopCountUp();
}

void LoadingPanelUI::StopCountUp() {
    if (countUp_) StopTask(countUp_);
    countUp_ = 0;
}

engine::Task LoadingPanelUI::CountUp() {
    // With maxTime 3 the text reads 1, 2 and 3, a second each, and then the button appears.
    for (int i = 1;; ++i) {
        if (i > maxTime) {
            SetShown(loadingTimerText, false);
            SetShown(BackButton, true);
            co_return;
        }
        if (loadingTimerText) loadingTimerText->text = std::to_string(i);
        co_await engine::WaitForSeconds{1.0f};
    }
}

LoadingPanelUI* LoadingPanelUI::Create(engine::Transform& canvas) {
    auto* root = MenuKit::FullScreen("LoadingPanel", canvas, &Palette::Dim);
    root->gameObject().SetActive(false);
    auto* panel = MenuKit::Panel("Box", root->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 460.0f}, Palette::Panel, 44.0f);
    MenuKit::Icon("Spinner", panel->transform(), {0.5f, 1.0f}, {0.0f, -95.0f}, 110.0f, DrawnIcons::Logo());
    auto* panelUi = root->gameObject().AddComponent<LoadingPanelUI>();
    panelUi->loadingMessageText = MenuKit::Label("LoadingMessageText", panel->transform(), {0.5f, 0.5f}, {0.0f, 10.0f},
                                                 {840.0f, 90.0f}, "Loading...", 44.0f, Palette::Text);
    panelUi->loadingTimerText = MenuKit::Label("LoadingTimerText", panel->transform(), {0.5f, 0.0f}, {0.0f, 100.0f},
                                               {300.0f, 90.0f}, "", 64.0f, Palette::Ball);
    // The button takes the timer's place on the panel, so only one of them should be shown at a
    // time.
    panelUi->BackButton = MenuKit::Button("LoadingBackButton", panel->transform(), {0.5f, 0.0f}, {0.0f, 100.0f},
                                          {360.0f, 120.0f}, "BACK", Palette::Coral, DrawnIcons::Back());
    panelUi->loadingTimerText->gameObject().SetActive(false);
    panelUi->BackButton->gameObject().SetActive(false);
    return panelUi;
}
