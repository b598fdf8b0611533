/*
 * Connects four mode buttons to the home scene's start methods and runs their bounce-in. Start
 * records each button's local position and adds its listener; OnEnable starts the tweens through
 * LeanMove. LeanReset, which OnDisable calls, stops them and puts the recorded positions back so
 * that the next showing can bounce in again.
 */
#include "game/home/menus/GameSelectModeScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/screenkit/MenuSound.h"

namespace {
// Takes a pointer to a member function, so one helper serves all four modes; a button left unset
// is skipped.
void Wire(engine::ui::Button* button, void (HomeSceneManager::*start)()) {
    if (!button) return;
    button->onClick.AddListener([start] {
        // The instance is looked up at press time, not when wiring, so a press without a home
        // scene manager only plays the tap sound.
        if (HomeSceneManager::Instance) (HomeSceneManager::Instance->*start)();
        MenuSound::PlayButtonTap();
    });
}
glm::vec3 LocalOf(engine::ui::Button* button) { return button ? button->transform().localPosition() : glm::vec3(0.0f); }
}  // namespace

void GameSelectModeScreen::Start() {
    singlesRoomButtonInitPosition = LocalOf(singlesRoomButton);
    doublesRoomButtonInitPosition = LocalOf(doublesRoomButton);
    tournamentRoomButtonInitPosition = LocalOf(tournamentRoomButton);
    trainingRoomButtonInitPosition = LocalOf(trainingRoomButton);
    Wire(singlesRoomButton, &HomeSceneManager::StartSinglesGame);
    Wire(doublesRoomButton, &HomeSceneManager::StartDoublesGame);
    Wire(tournamentRoomButton, &HomeSceneManager::StartTournamentGame);
    Wire(trainingRoomButton, &HomeSceneManager::StartTrainingRoomGame);
}

void GameSelectModeScreen::OnEnable() {
    if (animatingContainer) animatingContainerInitialPosition = animatingContainer->transform().position();
    LeanMove();
}

void GameSelectModeScreen::LeanMove() {
    for (engine::ui::Button* button : {singlesRoomButton, doublesRoomButton, tournamentRoomButton, trainingRoomButton}) {
        if (button) engine::ui::Tween::MoveLocalY(button->gameObject(), 0.0f, 1.0f).SetEase(engine::ui::Ease::OutBounce);
    }
}

void GameSelectModeScreen::LeanReset() {
    // Tweens are cancelled first, since one still running would move its button away from the
    // position restored below.
    engine::ui::Tween::CancelAll();
    StopAllTasks();
    std::pair<engine::ui::Button*, glm::vec3> buttons[] = {{singlesRoomButton, singlesRoomButtonInitPosition},
                                                           {doublesRoomButton, doublesRoomButtonInitPosition},
                                                           {tournamentRoomButton, tournamentRoomButtonInitPosition},
                                                           {trainingRoomButton, trainingRoomButtonInitPosition}};
    for (auto& [button, position] : buttons) {
        if (button) button->transform().SetLocalPosition(position);
    }
}
