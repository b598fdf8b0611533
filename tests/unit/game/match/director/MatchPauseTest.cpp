/*
 * Runs a singles match under the in-match UI and checks what stops it, what holds still meanwhile
 * and what sets it going again. Each test calls Begin first, then acts through the UI, the
 * keyboard, the application's pause flag or MatchPause itself, and steps frames by hand so that
 * elapsed time can be counted. Results are read from MatchPause, the engine's time scale, the
 * score and the visible panels. A running match has time scale 0.75, a paused one 0, so returning
 * to 0.75 is the sign of a full resume.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FrameDriver.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "game/match/director/MatchPause.h"
#include "game/scenes/play/MatchUiBuilder.h"
#include "game/screenkit/ConfirmationPopUp.h"
#include "game/screenkit/UiProbe.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

namespace {
using namespace match_doubles;
using testing_support::RunFrames;
using testing_support::RunUntil;

// 5.5 game seconds at time scale 0.75 and 60 frames a second.
constexpr int BallEndPauseFrames = 440;

// A singles match of stand-in players under the real in-match UI.
class MatchPauseTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::LogCapture log;
    std::unique_ptr<MatchScene> scene;
    UIManager* ui = nullptr;
    MatchPause* pause = nullptr;

    // The scene must exist before the UI is handed to its director, and the network type is set
    // before the UI is built. The two-bounce rule is ended and the opening banners are run out, so
    // a test starts in open play with no message of its own waiting.
    void Begin(NetworkType network = NetworkType::Offline) {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
        scene = std::make_unique<MatchScene>(GameType::Singles);
        PlayerProfile::Instance()->SetNetworkType(network);
        ui = MatchUiBuilder::Build();
        pause = ui->matchPause;
        scene->director->uiManager = ui;
        RunFrames(engine, 1);
        if (scene->setup()) scene->director->TwoBounceRuleEnd();
        RunUntil(engine, [this] { return !ui->BannersPending(); }, 1000);
    }
    // Input, the profile and the application's pause flag are reached through static accessors, so
    // what one test leaves in them could reach the next. This runs before the fixture's members
    // are destroyed, while the engine still exists.
    void TearDown() override {
        engine::Engine::Current().SetApplicationPaused(false);
        engine::Input::Reset();
        PlayerProfile::Instance()->SetNetworkType(NetworkType::Offline);
    }
    // One frame with the key down and one with it up, so that a following tap counts as a new
    // press. A tap therefore costs two frames.
    void TapEscape() {
        engine::Input::SetKey(engine::KeyCode::Escape, true);
        RunFrames(engine, 1);
        engine::Input::SetKey(engine::KeyCode::Escape, false);
        RunFrames(engine, 1);
    }
    int ScoreA() const { return scene->rules->Team_A_Score; }
};

TEST_F(MatchPauseTest, ThePauseButtonStopsTheMatchUntilResumeAndTheRallyPauseThenRunsOn) {
    Begin();
    scene->director->BallMissedByTeam(TeamType::Team_A);
    RunFrames(engine, 100);
    ASSERT_TRUE(UiProbe::Press(engine, "PauseButton"));
    // The 100 frames above plus two for the press itself. About 440 - 102 = 338 frames of the
    // rally pause are then still to run after the resume.
    const int before = 100 + 2;

    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(UiProbe::IsShown("PausePanel"));
    const float gameTime = engine::Time::time();
    const std::string banner = ui->gamePlayScreen->messageText.text;
    // Far more than the 338 frames left, so a rally pause that ran on under the panel would have
    // scored by now.
    RunFrames(engine, 2000);
    EXPECT_EQ(engine::Time::time(), gameTime) << "no game time passes";
    EXPECT_EQ(ScoreA(), 0) << "the rally pause waits too";
    EXPECT_EQ(ui->gamePlayScreen->messageText.text, banner);
    EXPECT_TRUE(ui->gamePlayScreen->messageText.visible) << "the banner stays up";
    EXPECT_FALSE(UiProbe::PressPoint("BackButton")) << "the panel covers the match";

    ASSERT_TRUE(UiProbe::Press(engine, "ResumeButton"));
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(UiProbe::IsShown("PausePanel"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f);
    int after = RunUntil(engine, [this] { return ScoreA() == 1; }, 1000);
    // The frames of the press that ran paused do not count.
    EXPECT_NEAR(before + after, BallEndPauseFrames, 3);
}

TEST_F(MatchPauseTest, EscapeAndLosingTheFocusPauseATrainingMatch) {
    Begin();
    TapEscape();
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(pause->PanelShown());
    TapEscape();
    EXPECT_FALSE(pause->IsPaused());

    // Losing the focus pauses, but getting it back does not resume. Only the Escape that follows
    // does.
    engine::Engine::Current().SetApplicationPaused(true);
    EXPECT_TRUE(pause->IsPaused());
    engine::Engine::Current().SetApplicationPaused(false);
    EXPECT_TRUE(pause->IsPaused()) << "coming back, the player resumes when ready";
    TapEscape();
    EXPECT_FALSE(pause->IsPaused());

    pause->pauseOnFocusLoss = false;  // the autopilot's matches
    engine::Engine::Current().SetApplicationPaused(true);
    EXPECT_FALSE(pause->IsPaused());
    engine::Engine::Current().SetApplicationPaused(false);

    scene->rules->SetServingTeam_Ref(TeamType::Team_A);
    scene->director->GameOver();
    TapEscape();
    EXPECT_FALSE(pause->IsPaused()) << "a finished match has nothing to pause";
}

TEST_F(MatchPauseTest, TheLeaveConfirmationPausesAndItsCancelResumes) {
    Begin();
    ui->ShowGameLeaveConfirmationPopUp();
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_FALSE(pause->PanelShown()) << "the confirmation is enough";
    // The popup drops in on real time although the match's clock stands still.
    ASSERT_GE(RunUntil(engine, [] { return UiProbe::PressPoint("NoButton").has_value(); }, 120), 0);
    ASSERT_TRUE(UiProbe::Press(engine, "NoButton"));
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f);

    ui->ShowGameLeaveConfirmationPopUp();
    TapEscape();
    EXPECT_FALSE(pause->IsPaused()) << "Escape answers no";
    EXPECT_FALSE(ui->gameLeaveConfirmationPopUp->gameObject().activeSelf());

    // The popup is closed and the match runs again, so this Escape opens the pause panel, which
    // has the leave button.
    TapEscape();
    ASSERT_TRUE(UiProbe::Press(engine, "LeaveButton"));
    EXPECT_EQ(scene->setup()->leaveCalls, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f) << "the home scene does not start frozen";
}

TEST_F(MatchPauseTest, SoundsPlayingHoldWhilePaused) {
    Begin();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = 1000;
    // 100000 samples at 1000 a second last 100 seconds, so the clip cannot end during the test.
    clip->samples.assign(100000, 0.1f);
    auto* source = engine::GameObject::Create("music")->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->Play();
    RunFrames(engine, 30);
    pause->Pause();
    const float at = source->time();
    // Two seconds of frames, which would show clearly if the source played on.
    RunFrames(engine, 120);
    EXPECT_FLOAT_EQ(source->time(), at);
    pause->Resume();
    RunFrames(engine, 60);
    // 60 frames are one second of real time, and the sound advances by that whole second, not by
    // the 0.75 of the match's clock.
    EXPECT_NEAR(source->time(), at + 1.0f, 0.05f);
}

TEST_F(MatchPauseTest, AnOnlineMatchCannotBePausedAndItsButtonSaysSo) {
    Begin(NetworkType::Online);
    // Pause reports a refusal through its return value, and the key and the loss of focus below
    // are refused as well.
    EXPECT_FALSE(pause->Pause());
    EXPECT_FALSE(UiProbe::PressPoint("PauseButton")) << "greyed out";
    EXPECT_EQ(UiProbe::Label("PauseRefusal"), std::optional<std::string>("Online matches cannot be paused"));
    TapEscape();
    engine::Engine::Current().SetApplicationPaused(true);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f);
}

}  // namespace
