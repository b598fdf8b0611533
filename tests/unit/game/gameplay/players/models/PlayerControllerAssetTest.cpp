/*
 * Checks the animator controller a built character carries: its parameters, the way triggers and
 * flags move it between states, and the timing inside the serve. A small harness builds one
 * character, runs frames and names the current or incoming state. A recording behaviour takes the
 * serve state's place in the registry and leaves its findings in static fields, which the last
 * test reads after each serve.
 */
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/players/models/CharacterModel.h"

using namespace engine;

namespace {

// Stands in for the game's serve behaviour: notes the frames at which the serve passes the
// moments the game acts on.
class ServeMoments : public StateMachineBehaviour {
public:
    // Static because the registry's factory creates the behaviour and the tests never hold the
    // instance. -1 means the moment has not been passed yet.
    static inline int64_t release = -1;
    static inline int64_t strike = -1;
    static inline int entries = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
        ++entries;
        // Forgets the previous serve, so a second entry cannot pass on frame numbers left from the
        // first.
        release = strike = -1;
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
        // The check against a negative value keeps the first frame past the mark; without it, each
        // later frame would overwrite the number. The two marks are 0.1 and 0.15 of the state's
        // length, so a frame step longer than that gap could put both on one frame.
        if (s.normalizedTime > 0.1f && release < 0) release = Time::frameCount();
        if (s.normalizedTime > 0.15f && strike < 0) strike = Time::frameCount();
    }
};

struct Character {
    // Declared first, so it is built before the model and destroyed after the other members.
    Engine engine;
    CharacterModel* model = nullptr;
    Animator* animator = nullptr;

    Character() {
        // Registered before the model is built, so the name already leads to the recorder when the
        // character's animator is set up.
        StateMachineBehaviour::Register("ServeAnimationState", [] { return std::make_unique<ServeMoments>(); });
        ServeMoments::entries = 0;
        model = CharacterModel::Build(*GameObject::Create("Player"), "female_1");
        animator = model->animator();
        Time::SetTimeScale(0.75f);  // as in a match
        Frames(2);
    }
    // The time scale is global and would otherwise slow down whatever test runs next.
    ~Character() { Time::SetTimeScale(1.0f); }
    void Frames(int n) { testing_support::RunFrames(engine, n); }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo().name; }
    // The state being entered while a cross-fade runs.
    std::string Target() const {
        return animator->IsInTransition() ? animator->GetNextAnimatorStateInfo().name : State();
    }
};

}  // namespace

TEST(PlayerControllerAsset, HasTheParametersThePlayerAnimationSets) {
    Character c;
    for (const char* name : {"RightLeft", "ForwardBackward"}) {
        c.animator->SetFloat(name, 0.5f);
        EXPECT_EQ(c.animator->GetFloat(name), 0.5f) << name;
    }
    for (const char* name : {"ReadyRight", "ReadyLeft"}) {
        c.animator->SetBool(name, true);
        EXPECT_TRUE(c.animator->GetBool(name)) << name;
    }
    // No frame runs between setting and checking, so no transition can use the trigger up first.
    // Each one is reset before the next name is tried.
    for (const char* name : {"HitRight", "HitLeft", "Serve", "Celebration", "Disappointment"}) {
        c.animator->SetTrigger(name);
        EXPECT_TRUE(c.animator->IsTriggerSet(name)) << name;
        c.animator->ResetTrigger(name);
    }
}

TEST(PlayerControllerAsset, EachTriggerLeadsIntoItsStateAndBackToRunning) {
    Character c;
    EXPECT_EQ(c.State(), "Locomotion");
    struct Case {
        const char* trigger;
        int frames;  // long enough for the state to end
    };
    // The cases share one character, so each also relies on the one before having returned to
    // Locomotion. With the 12 frames below, a serve gets 162 frames in all and a hit 102.
    for (Case t : {Case{"Serve", 150}, Case{"Celebration", 220}, Case{"Disappointment", 220}, Case{"HitRight", 90},
                   Case{"HitLeft", 90}}) {
        c.animator->SetTrigger(t.trigger);
        c.Frames(12);
        // Uses Target because the cross-fade may still be running after 12 frames, when the
        // current state would still be Locomotion.
        EXPECT_EQ(c.Target(), t.trigger);
        c.Frames(t.frames);
        EXPECT_EQ(c.State(), "Locomotion") << t.trigger;
    }
}

TEST(PlayerControllerAsset, ReadyStancesFollowTheirFlagsAndAResetHitDoesNotPlay) {
    Character c;
    c.animator->SetBool("ReadyRight", true);
    c.Frames(20);
    EXPECT_EQ(c.State(), "ReadyRight");
    // Both flags change before the next frame, so the animator sees a direct switch from one
    // stance to the other.
    c.animator->SetBool("ReadyRight", false);
    c.animator->SetBool("ReadyLeft", true);
    c.Frames(20);
    EXPECT_EQ(c.State(), "ReadyLeft");

    c.animator->SetTrigger("HitLeft");
    // Cleared before a frame runs, so the animator never gets to act on it. A trigger that stayed
    // set would start the hit during the next 20 frames.
    c.animator->ResetTrigger("HitLeft");
    c.Frames(20);
    EXPECT_EQ(c.State(), "ReadyLeft");

    c.animator->SetTrigger("HitLeft");
    c.Frames(12);
    // State is used here and not Target, so the blend into the hit must be complete within 12
    // frames.
    EXPECT_EQ(c.State(), "HitLeft");
    c.Frames(90);
    EXPECT_EQ(c.State(), "ReadyLeft");  // back to the stance while it is still wanted
    c.animator->SetBool("ReadyLeft", false);
    c.Frames(30);
    EXPECT_EQ(c.State(), "Locomotion");
}

TEST(PlayerControllerAsset, TheServeReleasesAndStrikesOnDifferentFramesOncePerEntry) {
    Character c;
    // The second round shows that the recorder starts afresh and that one trigger causes exactly
    // one entry.
    for (int entry = 1; entry <= 2; ++entry) {
        c.animator->SetTrigger("Serve");
        c.Frames(150);
        EXPECT_EQ(ServeMoments::entries, entry);
        // Frame numbers replace the -1, so this fails if the serve ended without passing the
        // release mark. The strict comparison below then rules out both moments falling on the
        // same frame.
        ASSERT_GT(ServeMoments::release, 0);
        EXPECT_GT(ServeMoments::strike, ServeMoments::release);
    }
}
