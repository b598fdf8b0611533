/*
 * Shows the serve hint once the local player's serve has waited long enough, checking every frame.
 * Not serving, or having no local player, clears the wait, so each serve starts from zero.
 */
#include "game/match/presentation/ServeHint.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"
#include "game/match/director/GameManager.h"

namespace {

IPlayerController* LocalPlayer() {
    GameManager* director = GameManager::instance;
    PlayerDoubleJoystickInput* controls =
        director && director->gameSettings ? director->gameSettings->GetJoystickMovementController() : nullptr;
    return controls ? controls->playerController : nullptr;
}

}  // namespace

void ServeHint::Update() {
    IPlayerController* player = LocalPlayer();
    if (!player || !player->IsServing()) {
        waited_ = 0.0f;
        if (hintText.visible) hintText.SetVisible(false);
        return;
    }
    // Real seconds, as the player feels them, while the match's clock runs.
    if (engine::Time::timeScale() > 0.0f) waited_ += engine::Time::unscaledDeltaTime();
    if (waited_ < delaySeconds) return;
    const char* hint = engine::Input::touchInUse() ? TouchHint : KeyboardHint;
    // Written only on a change, so switching input device swaps the text.
    if (!hintText.visible || hintText.text != hint) hintText.Set(hint, true);
}
