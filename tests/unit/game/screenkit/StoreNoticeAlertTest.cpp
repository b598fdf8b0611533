/*
 * Checks that the player is told when progress cannot be saved, both when the store is already
 * held at start and when a later write fails. The tests use a real database file, because a second
 * SQLite connection has to lock the same data. The order of locking and opening decides the
 * message: locked before OpenStore gives the notice in the menus, locked afterwards gives the one
 * about a lost reward.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "FrameDriver.h"
#include "OtherSqliteConnection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Tween.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/screenkit/AlertPopUp.h"
#include "game/screenkit/MenuSound.h"
#include "game/screenkit/StoreNoticeAlert.h"
#include "game/screenkit/UiProbe.h"

namespace {
namespace fs = std::filesystem;
using testing_support::OtherSqliteConnection;
using testing_support::RunFrames;

class StoreNoticeAlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("store-notice-alert-" + std::to_string(getpid()));
        fs::remove_all(dir);
        file = dir / "settings.db";
        // This temporary store is destroyed at the end of the statement, so a saved profile is in
        // the file before a test takes its lock or opens the store.
        engine::SettingsStore(file).SetString("player_data", R"({"coins":1050})");
        MenuSound::Install({});
        // The menus' scene builds the alert; the match's scene, like every screen change, stops all animations.
        engine.scenes().Register(0, "Home", [] { StoreNoticeAlert::CreateDefault(); });
        engine.scenes().Register(1, "Play", [] {
            StoreNoticeAlert::CreateDefault();
            engine::ui::Tween::CancelAll();
        });
    }
    void TearDown() override {
        MenuSound::Uninstall();
        // The installed store has the file open, so it is dropped before the directory is removed.
        engine::SettingsStore::Install(nullptr);
        fs::remove_all(dir);
    }
    void OpenStore() { engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(file)); }
    void LoadScene(int index) {
        engine.scenes().LoadScene(index);
        RunFrames(engine, 2);
    }

    engine::Engine engine;
    fs::path dir;
    fs::path file;
};

TEST_F(StoreNoticeAlertTest, AStoreHeldAtStartIsToldInTheMenusAndTheAlertStaysReachableInTheMatch) {
    OtherSqliteConnection other(file);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so the
    // game's connection cannot write while this one holds it.
    ASSERT_TRUE(other.Hold("BEGIN IMMEDIATE"));
    OpenStore();
    LoadScene(0);
    EXPECT_EQ(UiProbe::Label("TitleText"), "Progress In Use");
    EXPECT_EQ(UiProbe::Label("MessageText"),
              "Another copy of the game holds your saved progress. You can play on, but nothing will be saved until "
              "you close it and restart.");

    // Scene 1 creates its alert and then cancels all tweens, which stops the drop before it can
    // finish. The panel must still reach 0, or its button would stay out of the player's reach.
    LoadScene(1);
    RunFrames(engine, 90);  // a little over the second the drop takes
    ASSERT_TRUE(StoreNoticeAlert::Instance);
    EXPECT_FLOAT_EQ(StoreNoticeAlert::Instance->popup->animatingContainer->transform().localPosition().y, 0.0f)
        << "the panel came to rest although the scene change stopped its drop";
    ASSERT_TRUE(UiProbe::Press(engine, "ConfirmButton")) << "the OK button is on screen and pressable";
    EXPECT_FALSE(UiProbe::IsShown("AlertPopUp"));
}

TEST_F(StoreNoticeAlertTest, AMatchRewardThatCannotBeSavedIsToldToThePlayer) {
    OpenStore();
    LoadScene(0);
    // With the store free there is no alert, so the one seen later must come from the failed save.
    EXPECT_FALSE(UiProbe::IsShown("AlertPopUp"));

    PlayerProfile* profile = PlayerProfile::Instance();
    // A guest's coins are kept in the local store, so AddCoins has to write there and meets the
    // lock taken just before it.
    profile->SetLoginType(LoginType::GuestLogin);
    OtherSqliteConnection other(file);
    ASSERT_TRUE(other.Hold("BEGIN IMMEDIATE"));
    profile->AddCoins(100);
    RunFrames(engine, 2);
    EXPECT_EQ(UiProbe::Label("TitleText"), "Progress Not Saved");
    EXPECT_EQ(UiProbe::Label("MessageText"),
              "Your progress could not be saved. You can play on, but what you earn from now on will be lost when the "
              "game closes.");
}

}  // namespace
