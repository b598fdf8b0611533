#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BackendProcess.h"
#include "FrameDriver.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/scenes/home/HomeScene.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/signin/FacebookClient.h"

namespace {

// Stands in for the play scene: straight back home after a moment.
class StandInMatch : public engine::Component {
protected:
    void Start() override {
        Invoke([] { engine::Engine::Current().scenes().LoadScene(0); }, 0.5f);
    }
};

// The whole home scene against the real backend: what a player signing in with Facebook sees.
class HomeAfterSignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Configuration::Set("backend.dev_url", backend.url() + "/velbrook/api/");
        engine::Configuration::Set("providers.url", backend.url() + "/providers");
        engine::Configuration::Set("facebook.identity", "4321:Ann");
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        FacebookClient::Shared().Reset();
        HomeScene::Register(running.scenes());
        running.scenes().Register(1, "PlayScene", [] { engine::GameObject::Create("Match")->AddComponent<StandInMatch>(); });
        running.scenes().LoadScene(HomeScene::kIndex);
    }
    void TearDown() override { engine::Configuration::Clear(); }

    template <class Done> bool RunUntil(Done done) { return testing_support::RunUntilRealTime(running, done, 15.0) >= 0; }
    // Taps a button once its flight into place is over.
    bool Press(const std::string& name) {
        std::optional<glm::vec2> last;
        int still = 0;
        bool settled = RunUntil([&] {
            std::optional<glm::vec2> now = UiProbe::PressPoint(name);
            still = now && last && *now == *last ? still + 1 : 0;
            last = now;
            return still >= 3;
        });
        return settled && UiProbe::Press(running, name);
    }
    std::string SelectedPreview() const { return "Preview " + PlayerProfile::Instance()->GetSelectedCharacter(); }

    testing_support::BackendProcess backend;
    engine::Engine running;
};

// The catalogue of a signed-in player comes from the backend after the home screen is up;
// its arrival must bring the selected character back rather than leave the stage empty.
TEST_F(HomeAfterSignInTest, TheSelectedCharacterStandsOnTheHomeScreenAfterSignInAndAfterAMatch) {
    ASSERT_TRUE(RunUntil([] { return FacebookClient::Shared().IsInitialized(); }));
    ASSERT_TRUE(Press("FacebookLoginButton"));
    ASSERT_TRUE(RunUntil([] { return UiProbe::IsShown("NewGameButton"); }));
    EXPECT_EQ(PlayerProfile::Instance()->LoginType, LoginType::SocialLogin);
    EXPECT_TRUE(RunUntil([&] { return UiProbe::IsShown(SelectedPreview()); })) << SelectedPreview() << " is not shown";

    running.scenes().LoadScene(1);
    ASSERT_TRUE(RunUntil([] { return UiProbe::IsShown("Match"); }));
    ASSERT_TRUE(RunUntil([] { return UiProbe::IsShown("NewGameButton"); }));
    EXPECT_TRUE(RunUntil([&] { return UiProbe::IsShown(SelectedPreview()); })) << "after the match";
}

}  // namespace
