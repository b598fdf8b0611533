#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/ui/UiEvent.h"
#include "game/services/ads/StandInInterstitialAd.h"

namespace engine::ui {
class Canvas;
class Text;
}

// Stands in for a mediation advert SDK (no advert network is reachable): adverts become
// ready a while after they are asked for, and a shown advert covers the screen with a
// placeholder that counts down and then offers a close button. A rewarded video counts as
// watched when its countdown ends. Settings: "ads.ready_seconds" (3), "ads.show_seconds"
// (5), "ads.fill" (true; false makes every load fail). Runs on real time.
class StandInAdvertSdk : public engine::Component {
public:
    // The SDK of the running engine, made on first use on a hidden object that survives scene loads.
    static StandInAdvertSdk& Get();

    float readySeconds = 3.0f;
    float showSeconds = 5.0f;
    bool fill = true;

    void ValidateIntegration();
    void InitRewardedVideo(const std::string& appKey, const std::string& adUnit);
    void Init(const std::string& appKey, const std::string& userId, const std::vector<std::string>& adFormats);
    // The application was paused (true) or resumed (false).
    void SetApplicationPaused(bool paused);
    int initCount() const { return initCount_; }
    bool paused() const { return paused_; }
    engine::ui::UiEvent<> onInitialized;

    void LoadRewardedVideo();
    bool IsRewardedVideoAvailable() const { return rewardedReady_; }
    void ShowRewardedVideo();
    engine::ui::UiEvent<> onRewardedOpened, onRewardedClosed, onRewardedAvailable, onRewardedUnavailable,
        onRewardedShowFailed, onRewarded, onRewardedClicked;

    StandInInterstitialAd* CreateInterstitial(const std::string& adUnit);
    // True while a placeholder covers the screen.
    bool showing() const { return overlay_ != nullptr; }

protected:
    void OnDestroy() override;

private:
    friend class StandInInterstitialAd;
    engine::Task InitializeLater();
    engine::Task LoadRewardedLater();
    engine::Task LoadInterstitialLater(StandInInterstitialAd* ad);
    engine::Task CountDown(bool rewarded);
    void ShowPlaceholder(bool rewarded, StandInInterstitialAd* interstitial);
    void ClosePlaceholder();

    int initCount_ = 0;
    bool paused_ = false;
    bool initialized_ = false;
    bool rewardedReady_ = false;
    bool rewardedLoading_ = false;
    std::vector<std::unique_ptr<StandInInterstitialAd>> interstitials_;
    engine::GameObject* overlay_ = nullptr;
    engine::ui::Text* countdownText_ = nullptr;
    engine::GameObject* closeButton_ = nullptr;
    engine::TaskId countdown_ = 0;
    bool showingRewarded_ = false;
    StandInInterstitialAd* showingInterstitial_ = nullptr;
};
