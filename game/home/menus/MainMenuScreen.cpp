/*
 * Runs the home screen: menu buttons that open other screens, the rewarded-advert button and the
 * character preview. Start wires the buttons and begins polling for an advert; OnEnable records
 * positions, starts the tweens, subscribes to the shop catalogue and resumes polling, and
 * OnDisable undoes this. The poll runs once a second until a video is ready, and nextCheckAllowed_
 * carries the pause after a press across leaving and returning.
 */
#include "game/home/menus/MainMenuScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/screenkit/MenuSound.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/shop/CharacterSelectionData.h"
#include "game/services/shop/ShopManager.h"

namespace {
HomeSceneUIManager* Ui() { return HomeSceneManager::Instance ? HomeSceneManager::Instance->HomeSceneUIManager_Instance : nullptr; }
// Unscaled time, so the advert pause keeps running while game time is slowed or stopped.
double Now() { return engine::Engine::Current().time().unscaledTime; }
void Wire(engine::ui::Button* button, void (HomeSceneUIManager::*show)()) {
    if (!button) return;
    button->onClick.AddListener([show] {
        if (auto* ui = Ui()) (ui->*show)();
        MenuSound::PlayButtonTap();
    });
}
}  // namespace

void MainMenuScreen::Start() {
    Wire(NewGameButton, &HomeSceneUIManager::ShowGameSelectLevelScreen);
    Wire(ShopButton, &HomeSceneUIManager::ShowShopScreen);
    Wire(LeaderboardButton, &HomeSceneUIManager::ShowLeaderboardScreen);
    Wire(CharacterSelectionButton, &HomeSceneUIManager::ShowCharacterSelectonScreen);
    if (RewardAdsButton) {
        RewardAdsButton->onClick.AddListener([this] {
            if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo_Call();
            // Hiding the button at once prevents a second press; it comes back only when
            // CheckAdvert finds another video, 30 seconds from now at the earliest.
            RewardAdsButton->gameObject().SetActive(false);
            CancelInvoke();
            nextCheckAllowed_ = Now() + 30.0;
            StartAdvertCheck(30.0f);
        });
    }
    // OnEnable resumes the poll only after this is set, so the first poll is started here.
    started_ = true;
    StartAdvertCheck(1.0f);
}

// Cancelling first keeps a single poll running however often this is called.
void MainMenuScreen::StartAdvertCheck(float firstDelay) {
    CancelInvoke();
    InvokeRepeating([this] { CheckAdvert(); }, firstDelay, 1.0f);
}

void MainMenuScreen::CheckAdvert() {
    if (!RewardAdsButton) return;
    bool ready = AdsManager::Instance && AdsManager::Instance->IsRewardedAdsAvailable();
    RewardAdsButton->gameObject().SetActive(ready);
    if (ready) CancelInvoke();
}

void MainMenuScreen::OnEnable() {
    newGameButtonInitialPosition = NewGameButton ? NewGameButton->transform().position() : glm::vec3(0.0f);
    shopButtonInitialPosition = ShopButton ? ShopButton->transform().position() : glm::vec3(0.0f);
    leaderboardButtonInitialPosition = LeaderboardButton ? LeaderboardButton->transform().position() : glm::vec3(0.0f);
    creditsButtonInitialPosition = CharacterSelectionButton ? CharacterSelectionButton->transform().position() : glm::vec3(0.0f);
    LeanMove();
    // The shop is held weakly so that OnDisable unsubscribes from the very object subscribed to
    // here, or skips it if it has been destroyed.
    if (HomeSceneManager::Instance) catalogue_ = engine::WeakRef<ShopManager>(HomeSceneManager::Instance->ShopManager_Instance);
    if (ShopManager* shop = catalogue_.get()) shop->onCatalogueLoaded.Add(this, &MainMenuScreen::ShowSelectedCharacter);
    ShowSelectedCharacter();
    // Coming back to the home screen resumes a check that leaving it stopped, never before
    // the pause that follows a press.
    if (started_ && RewardAdsButton && !RewardAdsButton->gameObject().activeSelf()) {
        // A press at 100 sets nextCheckAllowed_ to 130: returning at 110 waits 20 seconds, while
        // returning at 150 gives -20 and so waits the minimum of 1.
        StartAdvertCheck(static_cast<float>(std::max(1.0, nextCheckAllowed_ - Now())));
    }
}

void MainMenuScreen::OnDisable() {
    // Unsubscribing comes before the destroyed check, so it also happens when the scene is torn
    // down.
    if (ShopManager* shop = catalogue_.get()) shop->onCatalogueLoaded.Remove(this, &MainMenuScreen::ShowSelectedCharacter);
    catalogue_ = {};
    if (gameObject().destroyed()) return;  // torn down with its scene: nothing to put back
    CancelInvoke();
    LeanReset();
}

void MainMenuScreen::LeanMove() {
    for (engine::ui::Button* button : {NewGameButton, ShopButton, LeaderboardButton, CharacterSelectionButton}) {
        if (!button) continue;
        engine::ui::Tween::MoveLocalY(button->gameObject(), 0.0f, 0.75f);
        // The delay equals the drop's 0.75 seconds, so the pulse starts as the drop ends.
        engine::ui::Tween::Scale(button->gameObject(), glm::vec3(1.05f), 1.0f).SetDelay(0.75f).SetLoopPingPong(-1);
    }
}

void MainMenuScreen::LeanReset() {
    engine::ui::Tween::CancelAll();
    StopAllTasks();
    std::pair<engine::ui::Button*, glm::vec3> buttons[] = {{NewGameButton, newGameButtonInitialPosition},
                                                           {ShopButton, shopButtonInitialPosition},
                                                           {LeaderboardButton, leaderboardButtonInitialPosition},
                                                           {CharacterSelectionButton, creditsButtonInitialPosition}};
    for (auto& [button, position] : buttons) {
        if (!button) continue;
        button->transform().SetPosition(position);
        // The pulse may be stopped partway to 1.05, so the scale is reset along with the position.
        button->transform().SetLocalScale(glm::vec3(1.0f));
    }
}

void MainMenuScreen::ShowSelectedCharacter() {
    HomeSceneManager* home = HomeSceneManager::Instance;
    if (!home) return;
    // Every preview in the list is hidden first, so a character selected earlier does not stay up
    // beside the new one.
    for (CharacterSelectionData* preview : home->characterSelectionDataList) {
        if (preview) preview->Hide();
    }
    if (CharacterSelectionData* selected = home->GetCurrentSelectedCharacter()) {
        selected->SetSelectedOutfit();
        selected->SetPaddle(PlayerProfile::Instance()->GetSelectedPaddle());
        selected->Show();
    }
}
