/*
 * Declares the interstitial's state flags and events; the flags are private, and the SDK reaches
 * them as a friend while callers see them through getters.
 */
#pragma once
#include <string>

#include "engine/ui/UiEvent.h"

class StandInAdvertSdk;

// An interstitial advert object of the stand-in advert SDK, made for one ad unit.
class StandInInterstitialAd {
public:
    engine::ui::UiEvent<> onAdLoaded, onAdLoadFailed, onAdDisplayed, onAdDisplayFailed, onAdClicked, onAdClosed,
        onAdInfoChanged;

    const std::string& adUnit() const { return adUnit_; }
    void LoadAd();
    bool IsAdReady() const { return ready_; }
    void ShowAd();
    void DestroyAd();
    bool destroyed() const { return destroyed_; }

private:
    friend class StandInAdvertSdk;
    // Private, so that only the friend SDK can make one; std::make_unique could not call it.
    StandInInterstitialAd(StandInAdvertSdk& sdk, std::string adUnit) : sdk_(sdk), adUnit_(std::move(adUnit)) {}
    StandInAdvertSdk& sdk_;
    std::string adUnit_;
    bool ready_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
};
