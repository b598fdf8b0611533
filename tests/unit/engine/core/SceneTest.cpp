/*
 * Checks when objects and scenes come and go. Destroying an object or asking for a scene only
 * records the wish, and the change happens at the end of a frame, so the tests look at the state
 * before and after RunFrames. Two registered scenes each create a manager, which shows how a
 * single instance outlives a change of scene. The last test covers references that must not follow
 * a reused address.
 */
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SingleInstance.h"

namespace {
using namespace engine;

// The first copy to wake takes Instance and sets claimed. A later copy gets false from
// KeepFirstInstance and leaves claimed unset.
class Manager : public Component {
public:
    static inline Manager* Instance = nullptr;
    bool claimed = false;

protected:
    void Awake() override {
        if (!KeepFirstInstance(this, Instance)) return;
        claimed = true;
    }
    // Runs for a surplus copy too, whose end must leave Instance pointing at the first one.
    void OnDestroy() override { ReleaseInstance(this, Instance); }
};

class Watched : public Component {
public:
    // Must be set before the object is destroyed, since OnDestroy writes through it unchecked. The
    // flag lives in the test, so it can be read after the component is gone.
    bool* destroyed = nullptr;

protected:
    void OnDestroy() override { *destroyed = true; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register(0, "home", [] {
            GameObject::Create("manager")->AddComponent<Manager>();
            // A child goes with its root when the scene is unloaded.
            GameObject::Create("home-child", &GameObject::Create("home-only")->transform());
        });
        engine.scenes().Register(1, "play", [] {
            GameObject::Create("manager")->AddComponent<Manager>();
            GameObject::Create("play-only");
        });
    }
    static int Count(const char* name) {
        int n = 0;
        for (GameObject* o : Engine::Current().Objects()) n += o->name() == name;
        return n;
    }
    // GameObject::Create takes no engine and Count asks Engine::Current(), so this must exist
    // before either is used.
    Engine engine;
};

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    bool destroyed = false;
    GameObject* object = GameObject::Create("victim");
    object->AddComponent<Watched>()->destroyed = &destroyed;
    Destroy(object);
    EXPECT_TRUE(IsAlive(object));
    EXPECT_FALSE(destroyed);
    testing_support::RunFrames(engine, 1);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsAlive(object));
}

TEST_F(SceneTest, LoadsApplyAtEndOfFrameAndPersistentManagerSurvivesOnce) {
    engine.scenes().LoadScene("home");
    EXPECT_EQ(Count("home-only"), 0);
    testing_support::RunFrames(engine, 1);
    EXPECT_EQ(engine.scenes().activeScene().buildIndex, 0);
    // Kept to compare at the end: the same object, not merely some manager, must still be the
    // instance after the second scene has loaded.
    Manager* first = Manager::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->claimed);

    // Until the frame ends the old scene stays whole and the operation is not done. Then home-only
    // goes with its child and play-only appears, within one frame.
    auto operation = engine.scenes().LoadSceneAsync(1);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(Count("home-only"), 1);
    testing_support::RunFrames(engine, 1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(engine.scenes().activeScene().name, "play");
    EXPECT_EQ(Count("home-only"), 0);
    EXPECT_EQ(Count("home-child"), 0);
    EXPECT_EQ(Count("play-only"), 1);
    // The play scene's copy removes itself at the end of the next frame.
    testing_support::RunFrames(engine, 1);
    EXPECT_EQ(Count("manager"), 1);
    EXPECT_EQ(Manager::Instance, first);
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
    EXPECT_FALSE(engine.scenes().LoadScene(7));
    // A refused asynchronous load still returns an operation, already done, so code waiting on it
    // does not wait for ever.
    EXPECT_TRUE(engine.scenes().LoadSceneAsync("nowhere")->isDone());
    EXPECT_FALSE(engine.scenes().loadPending());
}

}  // namespace

namespace {

// An answer that arrives after its scene was unloaded must not reach whatever object the
// allocator has since put at the old address.
TEST(ObjectRefTest, StaysEmptyOnceItsObjectIsGoneEvenWhenANewObjectTakesItsAddress) {
    engine::Engine engine;
    engine::GameObject* panel = engine::GameObject::Create("panel");
    engine::ObjectRef ref(panel);
    EXPECT_EQ(ref.get(), panel);
    // Kept as a bare address for comparison, because the object behind it is deleted on the next
    // line.
    const void* address = panel;
    engine.DestroyImmediate(panel);
    EXPECT_EQ(ref.get(), nullptr);

    engine::GameObject* successor = nullptr;
    // Candidates are not destroyed between tries, so each takes a different address and the loop
    // works through the allocator's free blocks until one lands on the old address.
    for (int i = 0; i < 64 && !successor; ++i) {
        engine::GameObject* candidate = engine::GameObject::Create("model");
        if (static_cast<const void*>(candidate) == address) successor = candidate;
    }
    // Without a reused address the case has not arisen, so the test counts as skipped rather than
    // passed.
    if (!successor) GTEST_SKIP() << "the allocator did not reuse the address";
    EXPECT_TRUE(engine.IsAlive(successor));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
}

}  // namespace
