// What the player is told about online play, read from the shown widgets: why the online
// modes cannot be chosen while the room service is out of reach, and where a match went
// that the lost connection ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FrameDriver.h"
#include "engine/core/Component.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/scenes/home/HomeScene.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/online/OnlineSession.h"

namespace {

// Stands in for an online match whose connection went for good: the match notes it, as the
// online set-up does, and the room client's departure brings the home scene back.
class StandInLostMatch : public engine::Component {
protected:
    void Start() override {
        OnlineSession::Instance().NoteMatchLost("The room service does not answer.");
        engine::Engine::Current().scenes().LoadScene(0);
    }
};

class OnlinePlayNotices : public ::testing::Test {
protected:
    void SetUp() override {
        storeFile = std::filesystem::temp_directory_path() /
                    ("online_notices_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db");
        std::filesystem::remove(storeFile);
        // Nothing answers on either address.
        engine::Configuration::Set("rooms.address", "127.0.0.1:9");
        engine::Configuration::Set("backend.dev_url", "http://127.0.0.1:9/velbrook/api/");
        OnlineSession::Instance().Client().SetPeerTimeoutMs(1000);
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(storeFile));
        running = std::make_unique<engine::Engine>();
        HomeScene::Register(running->scenes());
        running->scenes().Register(1, "PlayScene", [] { engine::GameObject::Create("Match")->AddComponent<StandInLostMatch>(); });
        running->scenes().LoadScene(HomeScene::kIndex);
        testing_support::RunFrames(*running, 1);
    }
    void TearDown() override {
        OnlineSession::Instance().Client().Disconnect();
        running.reset();
        engine::Configuration::Clear();
        std::filesystem::remove(storeFile);
    }
    bool WaitShown(const std::string& name) {
        return testing_support::RunUntil(*running, [&] { return UiProbe::IsShown(name); }, 600) >= 0;
    }
    // Taps a button once its flight into place has ended.
    bool Press(const std::string& name) {
        if (!WaitShown(name)) return false;
        testing_support::RunFrames(*running, 90);
        return UiProbe::Press(*running, name);
    }
    std::string Label(const std::string& name) { return UiProbe::Label(name).value_or("<not shown>"); }

    std::filesystem::path storeFile;
    std::unique_ptr<engine::Engine> running;
};

TEST_F(OnlinePlayNotices, TheOnlineCardsSayWhyTheyCannotBeChosen) {
    ASSERT_TRUE(Press("GuestLoginButton"));
    ASSERT_TRUE(Press("NewGameButton"));
    ASSERT_TRUE(WaitShown("SinglesRoomButton"));
    const std::string expected = "Online play is not available right now\nThe room service does not answer.";
    ASSERT_GE(testing_support::RunUntilRealTime(*running, [&] { return Label("OnlineUnavailableText") == expected; }, 15.0), 0)
        << Label("OnlineUnavailableText");
    testing_support::RunFrames(*running, 90);
    EXPECT_FALSE(UiProbe::PressPoint("SinglesRoomButton")) << "greyed while the service is out of reach";
    EXPECT_FALSE(UiProbe::PressPoint("DoublesRoomButton"));
    EXPECT_TRUE(UiProbe::PressPoint("TrainingRoomButton")) << "training needs no service";
    // The session keeps trying; the reason stays while every try fails.
    testing_support::RunUntilRealTime(*running, [] { return false; }, 4.5);
    EXPECT_EQ(Label("OnlineUnavailableText"), expected);
}

TEST_F(OnlinePlayNotices, BackFromAMatchTheLostConnectionEndedThePlayerIsToldWhereItWent) {
    ASSERT_TRUE(Press("GuestLoginButton"));
    ASSERT_TRUE(Press("NewGameButton"));
    ASSERT_TRUE(Press("TrainingRoomButton"));
    ASSERT_TRUE(WaitShown("AlertPopUp"));
    EXPECT_EQ(Label("AlertPopUp"), "Match ended");
    const std::string message = Label("MessageText");
    EXPECT_NE(message.find("connection to the room service was lost"), std::string::npos) << message;
    EXPECT_NE(message.find("does not count"), std::string::npos) << message;
    EXPECT_NE(message.find("The room service does not answer."), std::string::npos) << message;
    EXPECT_TRUE(UiProbe::IsShown("NewGameButton")) << "over the home screen";

    ASSERT_TRUE(Press("ConfirmButton"));
    testing_support::RunFrames(*running, 120);
    EXPECT_FALSE(UiProbe::IsShown("AlertPopUp"));
    EXPECT_FALSE(OnlineSession::Instance().LostMatchReason().has_value()) << "told once";
}

}  // namespace
