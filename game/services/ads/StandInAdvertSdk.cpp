/*
 * Plays the part of an advert network inside the game: loading is a timed wait, an advert is a
 * full-screen cover with a countdown, and results go out as events. Get creates the component on
 * first use, and the waits run as tasks on it. A load sets a ready flag, showing uses it up and
 * raises the cover, the countdown reveals the close button, and closing raises the closed event.
 * Rewarded videos and interstitials keep separate ready and loading flags but share the one cover.
 */
#include "game/services/ads/StandInAdvertSdk.h"

#include <cmath>

#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/screenkit/DrawnIcons.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Palette.h"

namespace {
// The component Get made last, not owned here. Get checks that it is alive before using it.
StandInAdvertSdk* running = nullptr;
// The longest a stand-in advert may take to load or to show.
constexpr double MaxAdvertSeconds = 60.0;
}  // namespace

StandInAdvertSdk& StandInAdvertSdk::Get() {
    if (running && engine::Engine::Current().IsAlive(static_cast<const engine::Component*>(running))) return *running;
    auto* object = engine::GameObject::Create("[AdvertSdk]");
    // Keeps loads, ready flags and listeners going when the scene changes.
    engine::Engine::Current().DontDestroyOnLoad(object);
    running = object->AddComponent<StandInAdvertSdk>();
    // The settings are read only on creation, so a later configuration change does not reach a
    // living instance.
    running->readySeconds =
        static_cast<float>(engine::Configuration::GetNumber("ads.ready_seconds", 3.0, 0.0, MaxAdvertSeconds));
    running->showSeconds =
        static_cast<float>(engine::Configuration::GetNumber("ads.show_seconds", 5.0, 0.0, MaxAdvertSeconds));
    running->fill = engine::Configuration::GetBool("ads.fill", true);
    return *running;
}

void StandInAdvertSdk::OnDestroy() {
    if (running == this) running = nullptr;
}

void StandInAdvertSdk::ValidateIntegration() { engine::Log::Info("advert SDK: integration is complete (stand-in)"); }

void StandInAdvertSdk::InitRewardedVideo(const std::string& appKey, const std::string& adUnit) {
    engine::Log::Info("advert SDK: rewarded video set up for " + adUnit);
}

void StandInAdvertSdk::Init(const std::string& appKey, const std::string& userId, const std::vector<std::string>& adFormats) {
    ++initCount_;
    StartTask(InitializeLater());
}

void StandInAdvertSdk::SetApplicationPaused(bool paused) {
    paused_ = paused;
    engine::Log::Info(std::string("advert SDK: application ") + (paused ? "paused" : "resumed"));
}

engine::Task StandInAdvertSdk::InitializeLater() {
    // Waiting a frame lets the caller subscribe to onInitialized after calling Init.
    co_await engine::NextFrame{};
    initialized_ = true;
    onInitialized.Invoke();
}

void StandInAdvertSdk::LoadRewardedVideo() {
    // At most one load waits at a time, and a loaded video is kept until it is shown.
    if (rewardedReady_ || rewardedLoading_) return;
    rewardedLoading_ = true;
    StartTask(LoadRewardedLater());
}

engine::Task StandInAdvertSdk::LoadRewardedLater() {
    co_await engine::WaitForSecondsRealtime{readySeconds};
    // Both flags are settled before the event goes out, so a listener can ask for another load
    // straight away.
    rewardedLoading_ = false;
    rewardedReady_ = fill;
    if (fill) onRewardedAvailable.Invoke();
    else onRewardedUnavailable.Invoke();
}

void StandInAdvertSdk::ShowRewardedVideo() {
    // A refusal leaves the ready flag as it was, so a video blocked by another advert can still be
    // shown later.
    if (!rewardedReady_ || showing()) {
        onRewardedShowFailed.Invoke();
        return;
    }
    // Cleared before the events below, so a listener that asks for the next video is not turned
    // away as already loaded.
    rewardedReady_ = false;
    ShowPlaceholder(true, nullptr);
    onRewardedUnavailable.Invoke();
    onRewardedOpened.Invoke();
}

StandInInterstitialAd* StandInAdvertSdk::CreateInterstitial(const std::string& adUnit) {
    // The list owns the advert and the caller gets a plain pointer. It stays valid as the list
    // grows, because the advert itself lives on the heap.
    interstitials_.push_back(std::unique_ptr<StandInInterstitialAd>(new StandInInterstitialAd(*this, adUnit)));
    return interstitials_.back().get();
}

engine::Task StandInAdvertSdk::LoadInterstitialLater(StandInInterstitialAd* ad) {
    co_await engine::WaitForSecondsRealtime{readySeconds};
    // DestroyAd may have been called during the wait. The object still exists in interstitials_,
    // so the mark can be read, and no event is raised.
    if (ad->destroyed_) co_return;
    // Must be cleared before the failure event: AdsManager answers it with LoadAd, which does
    // nothing while loading_ is set.
    ad->loading_ = false;
    ad->ready_ = fill;
    if (fill) ad->onAdLoaded.Invoke();
    else ad->onAdLoadFailed.Invoke();
}

void StandInInterstitialAd::LoadAd() {
    if (destroyed_ || ready_ || loading_) return;
    loading_ = true;
    sdk_.StartTask(sdk_.LoadInterstitialLater(this));
}

void StandInInterstitialAd::ShowAd() {
    // An unready or destroyed advert also reports failure here, so the caller always gets either
    // displayed or display failed.
    if (destroyed_ || !ready_ || sdk_.showing()) {
        onAdDisplayFailed.Invoke();
        return;
    }
    ready_ = false;
    sdk_.ShowPlaceholder(false, this);
    onAdDisplayed.Invoke();
}

void StandInInterstitialAd::DestroyAd() {
    // Permanent: nothing here clears the mark, and later loads are ignored.
    destroyed_ = true;
    ready_ = false;
}

void StandInAdvertSdk::ShowPlaceholder(bool rewarded, StandInInterstitialAd* interstitial) {
    // These two fields tell the shared cover whose advert it shows. Callers pass either true and
    // null or false and the interstitial, and the click and close handlers choose their events by
    // them.
    showingRewarded_ = rewarded;
    showingInterstitial_ = interstitial;
    auto* canvas = engine::GameObject::Create("[Advert]")->AddComponent<engine::ui::Canvas>();
    // Far above the store notice's 20, so the advert covers that popup too.
    canvas->sortingOrder = 1000;
    engine::Engine::Current().DontDestroyOnLoad(&canvas->gameObject());
    overlay_ = &canvas->gameObject();
    glm::vec4 backdrop{0.03f, 0.03f, 0.05f, 1.0f};
    auto* root = MenuKit::FullScreen("AdvertCover", canvas->transform(), &backdrop);
    auto* body = MenuKit::Button("AdvertBody", root->transform(), {0.5f, 0.5f}, {0.0f, 40.0f}, {1200.0f, 620.0f}, "",
                                 Palette::Violet);
    body->onClick.AddListener([this] {
        if (showingRewarded_) onRewardedClicked.Invoke();
        else if (showingInterstitial_) showingInterstitial_->onAdClicked.Invoke();
    });
    MenuKit::Icon("AdvertIcon", body->transform(), {0.5f, 0.5f}, {0.0f, 110.0f}, 220.0f, DrawnIcons::Video());
    MenuKit::Label("AdvertTitle", body->transform(), {0.5f, 0.5f}, {0.0f, -70.0f}, {1100.0f, 100.0f},
                   rewarded ? "Rewarded video" : "Advertisement", 72.0f, Palette::Text);
    MenuKit::Label("AdvertNote", body->transform(), {0.5f, 0.5f}, {0.0f, -170.0f}, {1100.0f, 70.0f},
                   "A stand-in advert: no advert network is reachable", 36.0f, Palette::TextMuted);
    countdownText_ = MenuKit::Label("AdvertCountdown", root->transform(), {0.5f, 0.0f}, {0.0f, 110.0f}, {900.0f, 80.0f}, "",
                                    44.0f, Palette::Ball);
    auto* close = MenuKit::Button("AdvertCloseButton", root->transform(), {1.0f, 1.0f}, {-150.0f, -90.0f}, {240.0f, 110.0f},
                                  "CLOSE", Palette::Coral);
    close->onClick.AddListener([this] { ClosePlaceholder(); });
    closeButton_ = &close->gameObject();
    // Revealed by CountDown, so the player cannot close the advert early and a rewarded video runs
    // its full time.
    closeButton_->SetActive(false);
    // The task id is kept so that ClosePlaceholder can stop the countdown.
    countdown_ = StartTask(CountDown(rewarded));
}

engine::Task StandInAdvertSdk::CountDown(bool rewarded) {
    // Counts in steps of a second with a shorter last one. For 2.5 seconds it shows 3, 2, 1 and
    // waits 1, 1 and 0.5. With 0 the loop is skipped and the advert can be closed as soon as the
    // task runs.
    for (float left = showSeconds; left > 0.0f; left -= 1.0f) {
        if (countdownText_) countdownText_->text = "Ends in " + std::to_string(static_cast<int>(std::ceil(left)));
        co_await engine::WaitForSecondsRealtime{std::min(1.0f, left)};
    }
    if (countdownText_) countdownText_->text = rewarded ? "Reward earned" : "";
    if (closeButton_) closeButton_->SetActive(true);
    // The reward is due once the time has run out, whether or not the player has pressed close.
    if (rewarded) onRewarded.Invoke();
}

void StandInAdvertSdk::ClosePlaceholder() {
    // Without a cover there is nothing to close, so a repeated call raises no second closed event.
    if (!overlay_) return;
    engine::Engine::Current().Destroy(overlay_);
    // Destroyed widgets must not be reached through these pointers; CountDown checks the label and
    // button for null before using them.
    overlay_ = nullptr;
    countdownText_ = nullptr;
    closeButton_ = nullptr;
    if (countdown_) StopTask(countdown_);
    countdown_ = 0;
    if (showingRewarded_) {
        // The state is cleared before the event, so a listener that shows another advert does not
        // have its new state wiped on return.
        showingRewarded_ = false;
        onRewardedClosed.Invoke();
    } else if (StandInInterstitialAd* ad = showingInterstitial_) {
        // The advert was copied into ad above, since the field is emptied before the event is
        // raised.
        showingInterstitial_ = nullptr;
        ad->onAdClosed.Invoke();
    }
}
