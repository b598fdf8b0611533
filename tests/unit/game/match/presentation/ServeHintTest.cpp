#include <gtest/gtest.h>

#include <memory>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"
#include "game/match/director/MatchPause.h"
#include "game/match/presentation/ServeHint.h"
#include "game/scenes/play/MatchUiBuilder.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

namespace {
using namespace match_doubles;
using testing_support::RunFrames;

// 5 seconds of real time at 60 frames a second.
constexpr int HintFrames = 300;

// The local player (Team A) is the first server of a stand-in singles match.
class ServeHintTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::LogCapture log;
    std::unique_ptr<MatchScene> scene;
    UIManager* ui = nullptr;
    ServeHint* hint = nullptr;

    void SetUp() override {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        engine::Input::Reset();
        scene = std::make_unique<MatchScene>(GameType::Singles);
        ui = MatchUiBuilder::Build();
        scene->director->uiManager = ui;
        hint = engine::FindObjectOfType<ServeHint>();
        RunFrames(engine, 1);
        auto* controls = engine::GameObject::Create("controls")->AddComponent<PlayerDoubleJoystickInput>();
        controls->playerController = scene->player(TeamType::Team_A);
        scene->setup()->controls = controls;
    }
    void TearDown() override { engine::Input::Reset(); }
};

TEST_F(ServeHintTest, AServeLeftWaitingFiveSecondsIsExplainedForTheWayThePlayerPlays) {
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(scene->player(TeamType::Team_A)->IsServing());
    // SetUp has already run one frame, so 298 more make 299, just short of the limit, and the next
    // two carry it past 300.
    RunFrames(engine, HintFrames - 2);
    EXPECT_FALSE(hint->hintText.visible);
    RunFrames(engine, 2);
    EXPECT_TRUE(hint->hintText.visible);
    EXPECT_EQ(hint->hintText.text, "Press Space to serve");
    // The hint is already showing here, so its wording has to follow a change of input within a
    // frame.
    engine::Input::SetTouchInUse(true);
    RunFrames(engine, 1);
    EXPECT_EQ(hint->hintText.text, "Drag the right stick to aim, let go to serve");

    scene->player(TeamType::Team_A)->SetIsServing(false);  // the serve has started
    RunFrames(engine, 1);
    EXPECT_FALSE(hint->hintText.visible);
}

TEST_F(ServeHintTest, APauseDoesNotCountAndTheOpponentsServeGetsNoHint) {
    // Unpaused time is 150 + 145 = 295 frames, or 296 with the one in SetUp, so the hint stays
    // hidden although 900 paused frames lie between. Ten more take it over 300.
    RunFrames(engine, HintFrames / 2);
    ui->matchPause->Pause();
    RunFrames(engine, 3 * HintFrames);
    ui->matchPause->Resume();
    RunFrames(engine, HintFrames / 2 - 5);
    EXPECT_FALSE(hint->hintText.visible);
    RunFrames(engine, 10);
    EXPECT_TRUE(hint->hintText.visible);

    scene->player(TeamType::Team_A)->SetIsServing(false);
    scene->player(TeamType::Team_B)->SetIsServing(true);
    RunFrames(engine, 2 * HintFrames);
    EXPECT_FALSE(hint->hintText.visible);
}

}  // namespace
