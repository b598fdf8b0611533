/*
 * Animates the logo and opens the login screen after a fixed wait. OnEnable calls LeanMove, while
 * Start launches the waiting coroutine, so the wait does not depend on the logo.
 */
#include "game/home/menus/SplashScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"

void SplashScreen::Start() { StartTask(ShowLoginLater()); }

engine::Task SplashScreen::ShowLoginLater() {
    co_await engine::WaitForSeconds{3.0f};
    // Checked after the wait, since the home scene managers are needed only then.
    if (HomeSceneManager::Instance && HomeSceneManager::Instance->HomeSceneUIManager_Instance) {
        HomeSceneManager::Instance->HomeSceneUIManager_Instance->ShowLoginScreen();
    }
}

void SplashScreen::LeanMove() {
    if (!logoImage) return;
    engine::GameObject& logo = logoImage->gameObject();
    engine::ui::Tween::MoveLocalX(logo, 0.0f, 0.75f);
    engine::ui::Tween::Scale(logo, glm::vec3(1.05f), 1.0f).SetDelay(0.75f).SetLoopPingPong(-1);
}
