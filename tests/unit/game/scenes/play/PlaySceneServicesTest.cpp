#include <gtest/gtest.h>

#include <memory>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/GameOverScreen.h"
#include "game/match/director/UIManager.h"
#include "game/scenes/play/PlayScene.h"
#include "tests/unit/game/scenes/play/GuestSinglesTraining.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/rest/APIManager.h"

namespace {

// A training match started straight into the play scene, as the command line does, before
// any home scene has made the run's long-lived services.
TEST(PlaySceneServicesTest, AMatchWithoutTheHomeSceneHasItsAdvertsAndALoadingPanelForTheWayHome) {
    engine::Engine engine;
    GuestSinglesTraining();
    PlayScene::Register(engine.scenes());
    engine.scenes().Register(0, "HomeScene", [] { engine::GameObject::Create("StandInHome"); });
    engine.scenes().LoadScene(PlayScene::Index);
    // The manager may exist before its UI does, so the wait covers both, and the null check comes
    // first.
    ASSERT_GE(testing_support::RunUntil(engine, [] { return GameManager::instance && GameManager::instance->uiManager; }, 60), 0);

    EXPECT_NE(AdsManager::Instance, nullptr) << "game over asks the advert manager for an interstitial";
    ASSERT_NE(APIManager::Instance, nullptr);
    // Hidden at this point, so the panel seen later must come from the home button.
    EXPECT_FALSE(UiProbe::IsShown("LoadingPanel"));

    GameManager::instance->uiManager->ShowGameOverScreen(TeamType::Team_A, 150, 1100, true);
    testing_support::RunFrames(engine, 1);
    auto* gameOver = engine::FindObjectOfType<GameOverScreen>();
    ASSERT_TRUE(gameOver && gameOver->HomeButton);
    gameOver->HomeButton->onClick.Invoke();
    // Checked before another frame runs: the panel has to be up as soon as the button is pressed,
    // while the scene change shows only after the next frame.
    EXPECT_TRUE(UiProbe::IsShown("LoadingPanel")) << "the panel stands over the match until the home scene replaces it";
    testing_support::RunFrames(engine, 1);
    EXPECT_TRUE(UiProbe::IsShown("StandInHome"));
}

}  // namespace
