/*
 * Pins down the order in which the engine calls components' methods and runs their tasks. Recorder
 * and Switcher write their calls to one shared journal, which tests compare with an exact list.
 * Frames pass only through RunFrames; several tests run one and clear the journal first, so that
 * calls made once, such as Start, stay out of the comparison. Others switch objects or start tasks
 * in the middle of a frame and check who still runs in it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"

namespace {
using namespace engine;

// Global, because the components write to it from callbacks that are given no access to the test.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    // A test can set this only after AddComponent has returned. For a plain active object, Awake
    // and OnEnable have run by then and are journalled under "r".
    std::string label = "r";
    int updates = 0;
    int disables = 0;

protected:
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override {
        ++updates;
        journal.push_back(label + ".Update");
    }
    void OnDisable() override {
        ++disables;
        journal.push_back(label + ".OnDisable");
    }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

// Finds its partner when created, which only works if Awake waits for the whole template.
class PartnerSeeker : public Component {
public:
    Recorder* partner = nullptr;

protected:
    void Awake() override { partner = GetComponentInChildren<Recorder>(); }
};

class MomentsTest : public ::testing::Test {
protected:
    // Clearing before a test, not after it, also removes anything written once the last test's
    // body had ended.
    void SetUp() override { journal.clear(); }
    Engine engine;
};

TEST_F(MomentsTest, AwakeThenEnableThenStartBeforeFirstUpdate) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    // Both have run inside AddComponent, before any frame; Start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    testing_support::RunFrames(engine, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
    EXPECT_EQ(r->updates, 2);
}

TEST_F(MomentsTest, InactiveObjectsAndChildrenOfInactiveParentsGetNoUpdate) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    // Only the parent is switched off. The child's own flag stays on, yet it counts as inactive
    // through its parent.
    parent->SetActive(false);
    auto* onChild = child->AddComponent<Recorder>();
    auto* disabledComponent = GameObject::Create("other")->AddComponent<Recorder>();
    disabledComponent->SetEnabled(false);
    testing_support::RunFrames(engine, 3);
    EXPECT_EQ(onChild->updates, 0);
    EXPECT_EQ(disabledComponent->updates, 0);
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    testing_support::RunFrames(engine, 1);
    // One frame gives one update: the three missed frames are not made up for.
    EXPECT_EQ(onChild->updates, 1);
}

TEST_F(MomentsTest, DisablingRunsOnDisableOnceAndStopsTasks) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    int ticks = 0;
    // A coroutine made from a lambda reaches its captures through the lambda object, so ticker has
    // to be a named variable that outlives the task.
    auto ticker = [&]() -> Task {
        // Never ends by itself, so if the count stands still the task was stopped from outside.
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    testing_support::RunFrames(engine, 1);
    r->StartTask(ticker());
    testing_support::RunFrames(engine, 2);
    int before = ticks;
    // Switching the object off calls OnDisable. Disabling the component must not call it again,
    // and switching the object back on must not revive the component, which is still disabled.
    r->gameObject().SetActive(false);
    r->SetEnabled(false);
    r->gameObject().SetActive(true);
    testing_support::RunFrames(engine, 3);
    EXPECT_EQ(r->disables, 1);
    EXPECT_EQ(ticks, before);
    // One frame before the task started and two after; none since the component was disabled.
    EXPECT_EQ(r->updates, 3);
}

TEST_F(MomentsTest, TemplateComponentsFindEachOtherWhenCreated) {
    Templates::Register("Test/Pair", [](GameObject& root) {
        // Added before the child exists, so an Awake run straight away would find no partner.
        root.AddComponent<PartnerSeeker>();
        GameObject::Create("child", &root.transform())->AddComponent<Recorder>()->label = "child";
    });
    GameObject* built = Instantiate("Test/Pair", glm::vec3(1, 2, 3));
    ASSERT_NE(built, nullptr);
    // The object takes the part of the template's name after the slash.
    EXPECT_EQ(built->name(), "Pair");
    EXPECT_EQ(built->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_NE(built->GetComponent<PartnerSeeker>()->partner, nullptr);
    EXPECT_EQ(Instantiate("Test/Missing"), nullptr);
}

// Update order is creation order: objects first, then the components of each, also for a
// component added to an older object later on; a destroyed component simply drops out.
TEST_F(MomentsTest, UpdatesFollowCreationOrderAcrossLaterAdditionsAndDestroys) {
    GameObject* first = GameObject::Create("first");
    first->AddComponent<Recorder>()->label = "a1";
    GameObject::Create("plain")->AddComponent<PartnerSeeker>();  // has no Update of its own
    auto* b = GameObject::Create("second")->AddComponent<Recorder>();
    b->label = "b";
    testing_support::RunFrames(engine, 2);
    auto* late = first->AddComponent<Recorder>();
    late->label = "a2";
    // Uses up the new component's Start, so the frame compared below holds updates alone.
    testing_support::RunFrames(engine, 1);
    journal.clear();
    testing_support::RunFrames(engine, 1);
    // Although a2 was added last, it belongs to the oldest object and so comes before b.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1.Update", "a2.Update", "b.Update"}));

    Destroy(late);
    // Lets the removal and its callbacks finish before the journal is cleared.
    testing_support::RunFrames(engine, 1);
    journal.clear();
    testing_support::RunFrames(engine, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1.Update", "b.Update"}));
}

// Switched on by an earlier component's Update, a started component is updated in the same
// frame; switched on by a later one, from the next frame; either way it keeps its place.
class Switcher : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        journal.push_back("switch.Update");
        // Runs after the journal entry, so whatever it sets off is listed behind "switch.Update".
        if (onUpdate) onUpdate();
    }
};

TEST_F(MomentsTest, ObjectsSwitchedOnDuringTheUpdatesKeepTheirPlaceInTheOrder) {
    GameObject* before = GameObject::Create("before");
    before->AddComponent<Recorder>()->label = "before";
    auto* switcher = GameObject::Create("switch")->AddComponent<Switcher>();
    GameObject* after = GameObject::Create("after");
    after->AddComponent<Recorder>()->label = "after";
    // Gets Start out of the way, so that switching the objects on later brings only OnEnable and
    // Update.
    testing_support::RunFrames(engine, 1);
    before->SetActive(false);
    after->SetActive(false);
    journal.clear();
    testing_support::RunFrames(engine, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"switch.Update"}));

    switcher->onUpdate = [&] {
        before->SetActive(true);
        after->SetActive(true);
    };
    journal.clear();
    testing_support::RunFrames(engine, 1);
    // Both OnEnable calls happen inside SetActive, in the middle of the switcher's update. The
    // turn of "before" has already passed in this frame, while that of "after" is still to come.
    EXPECT_EQ(journal, (std::vector<std::string>{"switch.Update", "before.OnEnable", "after.OnEnable", "after.Update"}));
    switcher->onUpdate = nullptr;
    journal.clear();
    testing_support::RunFrames(engine, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"before.Update", "switch.Update", "after.Update"}));
}

// A task polled this frame that starts a task with nothing to wait for on another component:
// a component later in the order runs it in the same frame, an earlier one in the next.
TEST_F(MomentsTest, TasksStartedWhilePollingRunInOrderOfTheirComponents) {
    auto* early = GameObject::Create("early")->AddComponent<Recorder>();
    auto* starter = GameObject::Create("starter")->AddComponent<Recorder>();
    auto* later = GameObject::Create("later")->AddComponent<Recorder>();
    testing_support::RunFrames(engine, 1);
    std::vector<std::string> ran;
    // The name is taken by value, because the coroutine keeps its own copy of a parameter; a
    // reference to the caller's temporary string would be dead once the task resumes.
    auto immediately = [&ran](std::string who) -> Task {
        // A wait of zero seconds is over the first time it is polled.
        co_await WaitForSeconds{0.0f};
        ran.push_back(who);
    };
    auto kickOff = [&]() -> Task {
        // Moves the two starts into the polling of the next frame, which is the case under test.
        co_await NextFrame{};
        ran.push_back("starter");
        early->StartTask(immediately("early"));
        later->StartTask(immediately("later"));
    };
    starter->StartTask(kickOff());
    testing_support::RunFrames(engine, 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"starter", "later"}));
    testing_support::RunFrames(engine, 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"starter", "later", "early"}));

    // Timed calls go on while their component is disabled.
    int calls = 0;
    // With no delay and no interval the call is due again at once. Four frames must bring at least
    // two calls, which leaves the exact number open.
    early->InvokeRepeating([&calls] { ++calls; }, 0.0f, 0.0f);
    early->SetEnabled(false);
    testing_support::RunFrames(engine, 4);
    EXPECT_GE(calls, 2);
}

}  // namespace
