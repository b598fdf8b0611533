/*
 * Links the game to the advert SDK: it sets the SDK up, listens to its events, pays out rewards
 * and asks for the next advert when one is used up. Awake configures the SDK, OnEnable subscribes,
 * and the interstitial is created only once the SDK reports that it is initialised. From then on
 * the listeners keep loading going by themselves. A second instance marks itself as a duplicate in
 * Awake, and its other lifecycle methods then leave the SDK and Instance alone.
 */
#include "game/services/ads/AdsManager.h"

#include "engine/core/Configuration.h"
#include "engine/core/DeviceIdentity.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/services/ads/StandInAdvertSdk.h"
#include "game/services/rest/APIManager.h"

void AdsManager::Awake() {
    if (!engine::KeepFirstInstance(this, Instance)) {
        duplicate_ = true;
        return;
    }
    androidAppKey = engine::Configuration::Get("ads.android_app_key", "1f0e2d3c4");
    iosAppKey = engine::Configuration::Get("ads.ios_app_key", "5b6a7c8d9");
    appKey = androidAppKey;
    interstitialAdUnit = engine::Configuration::Get("ads.interstitial_ad_unit", "interstitial0001");
    StandInAdvertSdk& sdk = StandInAdvertSdk::Get();
    sdk.ValidateIntegration();
    sdk.InitRewardedVideo(appKey, rewardedVideoAdUnit);
    // Completion is reported a frame later at the earliest, which gives OnEnable time to subscribe
    // to it.
    sdk.Init(appKey, engine::DeviceIdentity::UniqueIdentifier(), adFormats);
}

void AdsManager::OnEnable() {
    if (duplicate_) return;
    StandInAdvertSdk& sdk = StandInAdvertSdk::Get();
    Subscribe(sdk.onInitialized, ([this] { OnInitialized(); }));
    Subscribe(sdk.onRewardedAvailable, ([] { engine::Log::Info("Rewarded ads available"); }));
    Subscribe(sdk.onRewardedUnavailable, ([] { engine::Log::Info("Rewarded ads unavailable"); }));
    Subscribe(sdk.onRewardedOpened, ([] { engine::Log::Info("Rewarded ads open"); }));
    Subscribe(sdk.onRewardedClosed, ([this] {
        engine::Log::Info("Rewarded ads close");
        // Usually changes nothing after a full video, as the reward listener has already started
        // the next load; the SDK ignores a request while one is running.
        LoadRewardedAds_Call();
    }));
    Subscribe(sdk.onRewarded, ([this] {
        engine::Log::Info("Rewarded ads completed");
        // The SDK raises this when the countdown ends, before the advert is closed, so closing
        // pays nothing more.
        GrantReward();
        LoadRewardedAds_Call();
    }));
    Subscribe(sdk.onRewardedShowFailed, ([this] {
        engine::Log::Info("Rewarded ads failed");
        LoadRewardedAds_Call();
    }));
    Subscribe(sdk.onRewardedClicked, ([] { engine::Log::Info("Rewarded ads clicked"); }));
    LoadRewardedAds_Call();
}

void AdsManager::OnDisable() {
    if (duplicate_) return;
    // Takes off the listeners OnEnable added, by event and id. Clearing the list afterwards keeps
    // a later enable and disable from removing old ids again.
    for (auto [event, id] : subscriptions_) event->RemoveListener(id);
    subscriptions_.clear();
}

void AdsManager::OnDestroy() {
    if (duplicate_) return;
    // Only marks the advert as destroyed; the SDK still owns the object, so a load still waiting
    // can check the mark.
    if (interstitialAd) interstitialAd->DestroyAd();
    engine::ReleaseInstance(this, Instance);
}

void AdsManager::OnInitialized() {
    engine::Log::Info("advert SDK initialisation completed");
    // A repeated initialisation must not create a second advert with a second set of listeners.
    if (interstitialAd) return;
    interstitialAd = StandInAdvertSdk::Get().CreateInterstitial(interstitialAdUnit);
    StandInInterstitialAd& ad = *interstitialAd;
    ad.onAdLoaded.AddListener([] { engine::Log::Info("interstitial ad loaded"); });
    ad.onAdLoadFailed.AddListener([this] {
        engine::Log::Info("interstitial ad load failed");
        // Retries at once, but each attempt waits the SDK's readySeconds before it reports. With
        // fill off this goes on at that pace.
        LoadInterstitialAd();
    });
    ad.onAdDisplayed.AddListener([] { engine::Log::Info("interstitial ad displayed"); });
    ad.onAdDisplayFailed.AddListener([this] {
        engine::Log::Info("interstitial ad display failed");
        LoadInterstitialAd();
    });
    ad.onAdClicked.AddListener([] { engine::Log::Info("interstitial ad clicked"); });
    ad.onAdClosed.AddListener([this] {
        engine::Log::Info("interstitial ad closed");
        LoadInterstitialAd();
    });
    ad.onAdInfoChanged.AddListener([] { engine::Log::Info("interstitial ad info changed"); });
    LoadInterstitialAd();
}

void AdsManager::GrantReward() {
    PlayerProfile* profile = PlayerProfile::Instance();
    // The coins go in before the balance is read below, so the server is sent the balance with the
    // reward included. Only social logins are sent; for other players the change stays in the
    // profile. The callback runs last and sees the coins already granted.
    profile->AddCoins(ConstantKeys::REWARDED_ADS_COINS);
    if (profile->GetLoginType() == LoginType::SocialLogin && APIManager::Instance) {
        APIManager::Instance->UpdateCoins_Call(profile->CurrentCoins(), false, nullptr);
    }
    if (onRewardGranted) onRewardGranted();
}

bool AdsManager::IsRewardedAdsAvailable() const { return StandInAdvertSdk::Get().IsRewardedVideoAvailable(); }

void AdsManager::ShowRewardedVideo_Call() { StandInAdvertSdk::Get().ShowRewardedVideo(); }

void AdsManager::LoadRewardedAds_Call() {
    StandInAdvertSdk& sdk = StandInAdvertSdk::Get();
    if (!sdk.IsRewardedVideoAvailable()) sdk.LoadRewardedVideo();
}

void AdsManager::ShowInterstitialAd() {
    // An advert that is not ready is skipped silently, so callers need not check first.
    if (interstitialAd && interstitialAd->IsAdReady()) {
        interstitialAd->ShowAd();
        engine::Log::Info("interstitial ad show");
    }
}

void AdsManager::LoadInterstitialAd() {
    if (interstitialAd) interstitialAd->LoadAd();
}

void AdsManager::OnApplicationPause(bool paused) {
    if (!duplicate_) StandInAdvertSdk::Get().SetApplicationPaused(paused);
}
