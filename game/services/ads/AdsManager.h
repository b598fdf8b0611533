#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

class StandInInterstitialAd;

// Drives the game's adverts: one rewarded video and one interstitial kept loaded, an
// interstitial at every game over, and the main menu's reward button. One per process.
// A fully watched rewarded video grants REWARDED_ADS_COINS through the player profile.
class AdsManager : public engine::Component {
public:
    static inline AdsManager* Instance = nullptr;

    std::string androidAppKey;
    std::string iosAppKey;
    std::string appKey;
    std::string interstitialAdUnit;
    std::string rewardedVideoAdUnit = "REWARDED_VIDEO";
    std::vector<std::string> adFormats{"INTERSTITIAL"};
    StandInInterstitialAd* interstitialAd = nullptr;

    // Told after a watched video's coins were granted (the home scene shows its popup).
    static inline std::function<void()> onRewardGranted;

    bool IsRewardedAdsAvailable() const;
    void ShowRewardedVideo_Call();
    void LoadRewardedAds_Call();
    void ShowInterstitialAd();
    void LoadInterstitialAd();
    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnInitialized();
    void GrantReward();
    void Subscribe(engine::ui::UiEvent<>& event, std::function<void()> handler) {
        subscriptions_.emplace_back(&event, event.AddListener(std::move(handler)));
    }

    bool duplicate_ = false;
    std::vector<std::pair<engine::ui::UiEvent<>*, int>> subscriptions_;
};
