/*
 * Freezes an offline match and releases it again. Pause saves the time scale and whether the
 * controls were shown, then stops the clock, the sounds and the controls; Resume puts back what
 * was saved. The flag paused_ keeps the two paired, so a repeated call changes none of the saved
 * state. Buttons, Escape and loss of focus lead to these two, and leaving the match or disabling
 * the component goes through Resume.
 */
#include "game/match/director/MatchPause.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/match/director/ControlsVisibility.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/UIManager.h"
#include "game/services/rest/APIManager.h"

namespace {

PlayerDoubleJoystickInput* LocalControls() {
    GameManager* director = GameManager::instance;
    return director && director->gameSettings ? director->gameSettings->GetJoystickMovementController() : nullptr;
}

bool Online() { return PlayerProfile::Instance()->GetNetworkType() != NetworkType::Offline; }

}  // namespace

bool MatchPause::CanPause() const {
    if (Online()) return false;
    // Without a director or a UI manager no game-over screen can be found, so an offline match
    // counts as one that can pause.
    GameManager* director = GameManager::instance;
    return !(director && director->uiManager && director->uiManager->GetCurrentScreen() == ScreensEnum::GameOver);
}

bool MatchPause::PanelShown() const { return pausePanel && pausePanel->activeSelf(); }

bool MatchPause::Pause(bool showPanel) {
    // A second pass would save the stopped scale 0 as timeScaleBefore_, and Resume would then
    // leave the clock standing.
    if (!paused_) {
        if (!CanPause()) return false;
        paused_ = true;
        timeScaleBefore_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
        engine::AudioDevice::PauseSounds();
        PlayerDoubleJoystickInput* controls = LocalControls();
        controlsShownBefore_ = ControlsVisibility::IsShown(controls);
        ControlsVisibility::Set(controls, false);
    }
    // Outside the guard, so that a match paused without its panel can still get it from a later
    // call.
    if (showPanel && pausePanel) pausePanel->SetActive(true);
    return true;
}

void MatchPause::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (pausePanel) pausePanel->SetActive(false);
    engine::Time::SetTimeScale(timeScaleBefore_);
    engine::AudioDevice::ResumeSounds();
    // Controls that were already hidden before the pause stay hidden.
    if (controlsShownBefore_) ControlsVisibility::Set(LocalControls(), true);
}

void MatchPause::LeaveMatch() {
    // The home scene runs on the match's time scale, not on a stopped clock.
    Resume();
    if (APIManager::Instance) APIManager::Instance->ToggleLoadingPanel(true);
    GameManager* director = GameManager::instance;
    if (director && director->gameSettings) director->gameSettings->LeaveGame();
}

void MatchPause::Start() {
    if (pausePanel) pausePanel->SetActive(false);
    if (pauseButton) {
        pauseButton->interactable = !Online();
        pauseButton->onClick.AddListener([this] { Pause(); });
    }
    if (refusalText) {
        refusalText->text = OnlineRefusal;
        refusalText->gameObject().SetActive(Online());
    }
    if (resumeButton) resumeButton->onClick.AddListener([this] { Resume(); });
    if (leaveButton) leaveButton->onClick.AddListener([this] { LeaveMatch(); });
}

void MatchPause::OnDisable() {
    // Whatever ends the match, the game does not stay frozen or silent.
    Resume();
}

// The window lost its focus or went to the background (a phone call, a switch of apps).
void MatchPause::OnApplicationPause(bool applicationPaused) {
    // Coming back to the window does not resume: the player does that from the panel.
    if (applicationPaused && pauseOnFocusLoss && !paused_) Pause();
}

void MatchPause::Update() {
    const bool down = engine::Input::GetKey(engine::KeyCode::Escape);
    // Held over thirty frames, Escape counts in the first only; otherwise the panel would open and
    // close on every frame.
    const bool pressed = down && !escapeHeld_;
    escapeHeld_ = down;
    if (pressed) OnEscape();
}

void MatchPause::OnEscape() {
    GameManager* director = GameManager::instance;
    UIManager* ui = director ? director->uiManager : nullptr;
    // An open leave confirmation takes the key first, so one press does not both answer it and
    // open the pause panel.
    if (ui && ui->CancelGameLeaveConfirmation()) return;
    if (PanelShown()) Resume();
    else Pause();
}
