/*
 * Drives an Animator through a small controller written as JSON and checks its states, triggers,
 * callbacks and the pose of one bone. Most tests build a Rig and advance the animator by hand in
 * steps of 0.05 s; one runs engine frames instead, to check the frame clock and switching off.
 * Recorder behaviours attached to a state note its entries, exits and normalised times. The arm
 * turns about x alone, so a single angle shows which clip plays and how far a blend has come.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FrameDriver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Idle by default; a one-second serve from any state on its trigger, back to idle at its
// end; a ready stance while a flag is set.
const char* kController = R"({
  "name": "Test",
  "defaultState": "Idle",
  "parameters": [
    {"name": "Serve", "type": "trigger"},
    {"name": "Cheer", "type": "trigger"},
    {"name": "Ready", "type": "bool"}
  ],
  "clips": [
    {"name": "Idle", "length": 2.0, "loop": true,
     "bones": {"Arm": {"rotation": [[0, 0, 0, 0], [2, 0, 0, 0]]}}},
    {"name": "Serve", "length": 1.0,
     "bones": {"Arm": {"rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]}}},
    {"name": "Cheer", "length": 1.5},
    {"name": "Ready", "length": 1.0, "loop": true,
     "bones": {"Arm": {"rotation": [[0, 90, 0, 0]]}}}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Serve", "clip": "Serve"},
    {"name": "Cheer", "clip": "Cheer"},
    {"name": "Ready", "clip": "Ready"}
  ],
  "transitions": [
    {"from": "Any", "to": "Serve", "conditions": [{"parameter": "Serve"}]},
    {"from": "Any", "to": "Cheer", "conditions": [{"parameter": "Cheer"}], "duration": 0.5},
    {"from": "Serve", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Cheer", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Idle", "to": "Ready", "conditions": [{"parameter": "Ready", "mode": "if"}]},
    {"from": "Ready", "to": "Idle", "conditions": [{"parameter": "Ready", "mode": "ifNot"}]}
  ]
})";

// Entry and updates share one list, so after clearing it before a trigger the first element is the
// time at entry. Exits are counted without a time.
class Recorder : public StateMachineBehaviour {
public:
    int enters = 0;
    int exits = 0;
    std::vector<float> times;  // normalised time seen by enter and every update
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        ++enters;
        times.push_back(s.normalizedTime);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override { times.push_back(s.normalizedTime); }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { ++exits; }
};

// The order of the members matters, as they are initialised in it: the arm is created under root
// and the animator is added to root. The controller comes last, in the constructor body, when the
// bone its clips move is already there.
struct Rig {
    Engine engine;
    GameObject* root = GameObject::Create("Character");
    Transform* arm = &GameObject::Create("Arm", &root->transform())->transform();
    Animator* animator = root->AddComponent<Animator>();

    // No clip source is passed, because the JSON holds all the clips that its states name.
    Rig() { animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(kController), nullptr)); }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo().name; }
    void Run(float seconds, float step = 0.05f) {
        // The small margin absorbs rounding in the summed steps: 0.1 s gives two steps of 0.05 and
        // not a third, and 1 s gives twenty.
        for (float t = 0; t < seconds - 1e-4f; t += step) animator->Advance(step);
    }
};

}  // namespace

TEST(Animator, TriggersAndFlagsMoveItBetweenStates) {
    Rig rig;
    rig.Run(0.1f);
    EXPECT_EQ(rig.State(), "Idle");

    rig.animator->SetTrigger("Serve");
    // A single step is enough, as the transition to Serve has no duration to fade over.
    rig.Run(0.05f);
    EXPECT_EQ(rig.State(), "Serve");
    EXPECT_FALSE(rig.animator->IsTriggerSet("Serve"));  // spent by the transition
    // Twenty steps take the one-second clip to its exit time of 1.0.
    rig.Run(1.0f);
    EXPECT_EQ(rig.State(), "Idle");  // back at the serve's end, and not served again

    rig.animator->SetBool("Ready", true);
    rig.Run(0.05f);
    EXPECT_EQ(rig.State(), "Ready");
    // A flag is not spent by the transition as a trigger is, so the state holds until the flag is
    // cleared.
    rig.Run(1.0f);
    EXPECT_EQ(rig.State(), "Ready");
    rig.animator->SetBool("Ready", false);
    rig.Run(0.05f);
    EXPECT_EQ(rig.State(), "Idle");
}

TEST(Animator, AResetTriggerDoesNotFire) {
    Rig rig;
    rig.Run(0.1f);
    rig.animator->SetTrigger("Serve");
    rig.animator->ResetTrigger("Serve");
    // Shorter than the serve, so one started by mistake would still be playing at the check.
    rig.Run(0.5f);
    EXPECT_EQ(rig.State(), "Idle");
}

TEST(Animator, BehavioursSeeNormalisedTimeRiseAndHearEachEntryAndExitOnce) {
    Rig rig;
    auto* serve = rig.animator->AddBehaviour<Recorder>("Serve");
    ASSERT_NE(serve, nullptr);
    rig.Run(0.1f);
    for (int entry = 1; entry <= 2; ++entry) {
        serve->times.clear();
        rig.animator->SetTrigger("Serve");
        // Long enough for the one-second serve and the return to Idle, so the exit has happened
        // before the counts are compared.
        rig.Run(1.5f);
        EXPECT_EQ(serve->enters, entry);
        EXPECT_EQ(serve->exits, entry);
        // The entry at 0 and then steps of 0.05 up to 1.0 make about 21 values.
        ASSERT_GE(serve->times.size(), 20u);
        EXPECT_EQ(serve->times.front(), 0.0f);
        // The first update after entry has moved one whole step: 0.05 s of a one-second clip.
        EXPECT_NEAR(serve->times[1], 0.05f, 1e-5f);
        for (size_t i = 1; i < serve->times.size(); ++i) EXPECT_GT(serve->times[i], serve->times[i - 1]);
        EXPECT_GE(serve->times.back(), 1.0f);
    }
}

TEST(Animator, CrossFadeBlendsThePoseAndLeavesTheSourceAtItsEnd) {
    Rig rig;
    auto* ready = rig.animator->AddBehaviour<Recorder>("Ready");
    rig.animator->SetBool("Ready", true);
    rig.Run(0.1f);
    EXPECT_NEAR(rig.arm->localEulerAngles().x, 90.0f, 0.5f);

    rig.animator->SetTrigger("Cheer");  // half a second of cross-fade
    rig.Run(0.05f);
    EXPECT_TRUE(rig.animator->IsInTransition());
    EXPECT_EQ(rig.animator->GetNextAnimatorStateInfo().name, "Cheer");
    // During the fade the source is still the current state and the target is the next one; the
    // source's exit waits for the end of the fade.
    EXPECT_EQ(ready->exits, 0);
    rig.Run(0.25f);  // a quarter of a second into the fade: half-way
    // Cheer moves no bones, so the arm blends from 90 degrees towards its rest pose at 0.
    EXPECT_NEAR(rig.arm->localEulerAngles().x, 45.0f, 1.0f);
    rig.Run(0.25f);
    EXPECT_FALSE(rig.animator->IsInTransition());
    EXPECT_EQ(rig.State(), "Cheer");
    EXPECT_NEAR(rig.arm->localEulerAngles().x, 0.0f, 0.5f);
    EXPECT_EQ(ready->exits, 1);
}

TEST(Animator, RunsOnTheFrameTimeAndRewindsWhenSwitchedOff) {
    Rig rig;
    testing_support::RunFrames(rig.engine, 30);  // half a second
    // 0.5 s of the two-second idle clip is 0.25 of its length.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 0.01f);
    rig.animator->SetTrigger("Serve");
    testing_support::RunFrames(rig.engine, 2);
    EXPECT_EQ(rig.State(), "Serve");
    // The serve is only two frames old, so without the rewind it would still be playing after the
    // restart.
    rig.root->SetActive(false);
    rig.root->SetActive(true);
    testing_support::RunFrames(rig.engine, 1);
    EXPECT_EQ(rig.State(), "Idle");
}

TEST(Animator, UnknownParametersAreReportedAndChangeNothing) {
    Rig rig;
    // Has to exist before the calls whose log lines it should catch.
    LogCapture log;
    rig.animator->SetTrigger("Jump");
    // If the number were taken as true, the next step would move from Idle to Ready.
    rig.animator->SetFloat("Ready", 1.0f);  // a flag, not a number
    rig.Run(0.1f);
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_FALSE(rig.animator->GetBool("Ready"));
    EXPECT_TRUE(log.Contains("Jump"));
}

TEST(Animator, KeepsRunningWhenTheGameDestroysABone) {
    Rig rig;
    rig.Run(0.1f);
    // Takes effect at once, so the next step already runs without the bone. The arm pointer must
    // not be used after this, which is why only the state is checked.
    rig.engine.DestroyImmediate(&rig.arm->gameObject());
    rig.animator->SetTrigger("Serve");
    rig.Run(0.5f);
    EXPECT_EQ(rig.State(), "Serve");
}
