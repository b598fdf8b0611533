#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameDriver.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/StandInAdvertSdk.h"

namespace {

using testing_support::RunFrames;
using testing_support::RunUntil;

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        // The times have to be set before the manager is created below, since the SDK reads them
        // when it starts. One second to load and two to show keep the frame limits in the tests
        // small.
        engine::Configuration::Set("ads.ready_seconds", "1");
        engine::Configuration::Set("ads.show_seconds", "2");
        profile = PlayerProfile::Instance();
        profile->SetLoginType(LoginType::GuestLogin);
        // A fixed balance makes the reward visible: 1000 coins become 1100 after one watched
        // video.
        profile->playerData.coins = 1000;
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    }
    void TearDown() override {
        engine::Configuration::Clear();
        AdsManager::onRewardGranted = nullptr;
    }
    bool Logged(const std::string& line) {
        for (const auto& entry : capture.Lines())
            if (entry.find(line) != std::string::npos) return true;
        return false;
    }

    // Declared before the engine, the capture is constructed first and destroyed last, so it is
    // already there when the engine and the manager start logging.
    engine::LogCapture capture;
    engine::Engine engine;
    PlayerProfile* profile = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, AWatchedVideoGrantsTheCoinsAndANewOneIsLoaded) {
    EXPECT_FALSE(ads->IsRewardedAdsAvailable());
    // 120 frames are about two seconds, twice the configured loading time.
    ASSERT_GE(RunUntil(engine, [&] { return ads->IsRewardedAdsAvailable(); }, 120), 0);
    EXPECT_TRUE(Logged("Rewarded ads available"));
    int notices = 0;
    AdsManager::onRewardGranted = [&] { ++notices; };

    ads->ShowRewardedVideo_Call();
    EXPECT_TRUE(UiProbe::IsShown("AdvertCover"));
    EXPECT_FALSE(UiProbe::IsShown("AdvertCloseButton"));  // not before the video has run
    ASSERT_GE(RunUntil(engine, [] { return UiProbe::IsShown("AdvertCloseButton"); }, 200), 0);
    // The coins are there as soon as the close button appears, before it is pressed, so the reward
    // depends on the video having run and not on the closing.
    EXPECT_EQ(profile->CurrentCoins(), 1100);
    EXPECT_EQ(notices, 1);
    // Looking into the stored text shows that the new balance has been saved and is not just held
    // in memory.
    EXPECT_NE(engine::SettingsStore::Default().GetString("player_data").find("\"coins\":1100"), std::string::npos);

    ASSERT_TRUE(UiProbe::Press(engine, "AdvertCloseButton"));
    RunFrames(engine, 1);
    EXPECT_FALSE(UiProbe::IsShown("AdvertCover"));
    EXPECT_TRUE(Logged("Rewarded ads close"));
    EXPECT_GE(RunUntil(engine, [&] { return ads->IsRewardedAdsAvailable(); }, 120), 0);
}

// The advert's length from the environment, as an operator would set it, read when the SDK starts.
class AdsManagerEndlessAdvertTest : public AdsManagerTest {
protected:
    void SetUp() override {
        // This must come before the base SetUp, which creates the manager and with it starts the
        // SDK. The environment's value also wins over the "2" that the base SetUp configures, as
        // the logged 'inf' shows.
        setenv("PICKLEBALL_ADS_SHOW_SECONDS", "inf", 1);
        AdsManagerTest::SetUp();
    }
    void TearDown() override {
        // The variable belongs to the process and would otherwise reach the tests that run after
        // this one.
        unsetenv("PICKLEBALL_ADS_SHOW_SECONDS");
        AdsManagerTest::TearDown();
    }
};

TEST_F(AdsManagerEndlessAdvertTest, AnAdvertLengthThatIsNoTimeAtAllShowsForTheDefaultFiveSeconds) {
    ASSERT_GE(RunUntil(engine, [&] { return ads->IsRewardedAdsAvailable(); }, 120), 0);
    ads->ShowRewardedVideo_Call();
    const int frames = RunUntil(engine, [] { return UiProbe::IsShown("AdvertCloseButton"); }, 6 * 60);
    // Two frames of slack are allowed, so 298 is the least that passes. The two configured seconds
    // would end near frame 120 and fail here, and so would the negative result of a button that
    // does not appear within six seconds.
    EXPECT_GE(frames, 5 * 60 - 2);
    EXPECT_TRUE(Logged("ads.show_seconds is 'inf'"));
}

TEST_F(AdsManagerTest, InterstitialShowsOnlyWhenReadyAndReloadsAfterClosing) {
    ads->ShowInterstitialAd();  // nothing ready yet: nothing happens
    EXPECT_FALSE(StandInAdvertSdk::Get().showing());
    // The pointer is tested first because the interstitial object may not exist yet while the SDK
    // is starting.
    ASSERT_GE(RunUntil(engine, [&] { return ads->interstitialAd && ads->interstitialAd->IsAdReady(); }, 120), 0);
    EXPECT_TRUE(Logged("interstitial ad loaded"));

    ads->ShowInterstitialAd();
    EXPECT_TRUE(Logged("interstitial ad show"));
    EXPECT_TRUE(StandInAdvertSdk::Get().showing());
    ASSERT_GE(RunUntil(engine, [] { return UiProbe::IsShown("AdvertCloseButton"); }, 200), 0);
    ASSERT_TRUE(UiProbe::Press(engine, "AdvertCloseButton"));
    EXPECT_TRUE(Logged("interstitial ad closed"));
    EXPECT_GE(RunUntil(engine, [&] { return ads->interstitialAd->IsAdReady(); }, 120), 0);
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheSdkStartsOnce) {
    auto* second = engine::GameObject::Create("AdsManager 2")->AddComponent<AdsManager>();
    // These frames let the second manager take itself away. Afterwards its pointer may refer to a
    // destroyed object, so the test only asks the engine whether it is alive.
    RunFrames(engine, 2);
    EXPECT_EQ(AdsManager::Instance, ads);
    EXPECT_FALSE(engine.IsAlive(static_cast<const engine::Component*>(second)));
    EXPECT_EQ(StandInAdvertSdk::Get().initCount(), 1);
}

TEST_F(AdsManagerTest, FailedInterstitialLoadsAreRetried) {
    // No frame has run since SetUp created the manager, so the one-second load has not finished
    // and its first result is already a failure.
    StandInAdvertSdk::Get().fill = false;
    // 200 frames are a little over three seconds, room for at least two one-second loads to fail.
    RunFrames(engine, 200);
    int failures = 0;
    for (const auto& entry : capture.Lines()) failures += entry.find("interstitial ad load failed") != std::string::npos;
    EXPECT_GE(failures, 2);
    ads->ShowInterstitialAd();
    EXPECT_FALSE(StandInAdvertSdk::Get().showing());
}

}  // namespace

namespace {

// The application pausing (the window minimised or out of focus) reaches the advert SDK, and
// so does its return; a second manager, removed at once, does not tell the SDK again.
TEST_F(AdsManagerTest, TheSdkHearsWhenTheApplicationPausesAndResumes) {
    engine::GameObject::Create("AdsManager 2")->AddComponent<AdsManager>();
    RunFrames(engine, 2);
    // Clearing drops the start-up lines, so the count below covers just the pause and the return.
    capture.Clear();
    engine.SetApplicationPaused(true);
    EXPECT_TRUE(StandInAdvertSdk::Get().paused());
    engine.SetApplicationPaused(false);
    EXPECT_FALSE(StandInAdvertSdk::Get().paused());
    int told = 0;
    for (const auto& entry : capture.Lines()) told += entry.find("advert SDK: application") != std::string::npos;
    // One line for pausing and one for resuming make 2. A second manager still passing the news on
    // would double that.
    EXPECT_EQ(told, 2);
}

}  // namespace
