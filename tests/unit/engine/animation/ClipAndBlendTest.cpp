/*
 * Checks the data side of animation without an Animator: sampling keyed bone tracks, the weights
 * of a two-dimensional blend tree, and reading controllers from JSON. Clips and controllers are
 * built from short JSON texts in which a key is its time followed by three numbers, in degrees for
 * rotations. Mistakes in a controller's own structure throw an exception with a reason, whereas a
 * faulty clip is logged and left out while the rest loads.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BlendTree.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(AnimationClip, SamplesOffsetsAndRotationsBetweenKeys) {
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
        "name": "Bob", "length": 2.0,
        "bones": {"Hips": {"position": [[0, 0, 0, 0], [2, 0, 1, 0]],
                           "rotation": [[0, 0, 0, 0], [1, 0, 90, 0], [2, 0, 90, 0]]}}})"));
    ASSERT_EQ(clip->tracks.size(), 1u);
    // Position and rotation have key times of their own. At 0.5 s the offset is a quarter of the
    // way to its key at 2 s, 0.25, while the turn is half-way to its key at 1 s, 45 degrees.
    BoneDelta half = clip->Sample(0, 0.5f);
    EXPECT_NEAR(half.offset.y, 0.25f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half.rotation)), 45.0f, 0.1f);
    BoneDelta after = clip->Sample(0, 5.0f);  // clamped to the last key
    EXPECT_NEAR(after.offset.y, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(after.rotation)), 90.0f, 0.1f);
}

// Between keys a clip blends exactly as glm::slerp does: the long way round is never taken
// and keys almost alike blend linearly.
TEST(AnimationClip, RotationsBetweenKeysMatchSlerpToTheBit) {
    // The keys cover a wide turn on several axes, a pair that differs by only 0.0001 degrees, and
    // a return to the start.
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
        "name": "Turns", "length": 4.0,
        "bones": {"Hips": {"rotation": [[0, 0, 0, 0], [1, 10, 170, -30], [2, -80, -150, 60],
                                        [3, -80, -150, 60.0001], [4, 0, 0, 0]]}}})"));
    const auto& keys = clip->tracks[0].rotation;
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        for (float f : {0.1f, 0.5f, 0.93f}) {
            float t = keys[k].time + f;
            // Worked out from t again instead of using f, because adding f to the key time rounds.
            // At later keys the difference is not exactly f, and an exact comparison would fail.
            float blend = (t - keys[k].time) / (keys[k + 1].time - keys[k].time);
            glm::quat expected = glm::slerp(keys[k].value, keys[k + 1].value, blend);
            glm::quat got = clip->Sample(0, t).rotation;
            // Compares exactly, with no tolerance, so even a change in the order of the arithmetic
            // can fail here.
            for (int c = 0; c < 4; ++c) EXPECT_EQ(got[c], expected[c]) << "key " << k << " at " << f;
        }
    }
}

TEST(BlendTree, WeightsFollowThePointOverEightDirections) {
    BlendTree tree;
    // The position in this list is the index used for the weights: 0 is the centre, 3 is (1, 0), 5
    // is (1, 1) and 8 is (-1, -1).
    const glm::vec2 points[] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // The children need no clip, since only their points matter for the weights.
    for (auto p : points) tree.children.push_back({nullptr, p});

    // Names one child and the weight expected for it. Where two share the weight, as at (0.5, 0),
    // it names one of them and the other is checked after the loop.
    struct Case {
        glm::vec2 point;
        size_t heaviest;
        float weight;
    };
    const Case cases[] = {
        {{0, 0}, 0, 1.0f},     // idle alone
        {{0, 1}, 1, 1.0f},     // straight ahead
        {{1, 1}, 5, 1.0f},     // diagonal
        {{-1, -1}, 8, 1.0f},
        {{0.5f, 0}, 0, 0.5f},  // half-way between idle and the right run
        {{3, 0}, 3, 1.0f},     // beyond the edge: the nearest clip
    };
    for (const Case& c : cases) {
        auto w = tree.Weights(c.point);
        float sum = 0;
        for (float x : w) sum += x;
        // Holds outside the points as well: at (3, 0) the weights are not scaled up or faded out.
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        EXPECT_NEAR(w[c.heaviest], c.weight, 1e-4f) << c.point.x << "," << c.point.y;
    }
    // Child 3 takes the other half. With child 0 at 0.5 and a sum of 1, nothing is left for the
    // other seven.
    auto half = tree.Weights({0.5f, 0});
    EXPECT_NEAR(half[3], 0.5f, 1e-4f);
}

TEST(AnimatorController, BadDataIsRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // After the empty controller, each case has just enough data to reach its own mistake. A
    // trigger has no number for "greater" to compare, and a bool cannot be an axis of a blend
    // tree.
    const Case cases[] = {
        {R"({"states": []})", "needs a state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})", "no state B"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "Go"}]}]})", "no parameter Go"},
        {R"({"parameters": [{"name": "Go", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Go", "mode": "greater"}]}]})",
         "does not fit"},
        {R"({"parameters": [{"name": "On", "type": "bool"}], "clips": [{"name": "C", "length": 1}],
             "states": [{"name": "A", "blendTree": {"x": "On", "y": "On", "children": [{"clip": "C", "position": [0, 0]}]}}]})",
         "needs float parameters"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::FromJson(nlohmann::json::parse(c.json), nullptr);
            // Reached only when nothing was thrown; without it, accepted bad data would pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            // Looks for a fragment of the message, so the wording around it may change freely.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    LogCapture log;
    // Loading by name behaves differently from FromJson: a failure gives null and a log line, not
    // an exception.
    EXPECT_EQ(AnimatorController::Load("no_such_controller"), nullptr);
    EXPECT_TRUE(log.Contains("no_such_controller"));
}

// A clip that is missing or cannot be read costs its own motion only: the states that play it
// stay, without it, and everything else loads.
TEST(AnimatorController, ABadClipIsSkippedWithALogLineAndTheRestLoads) {
    // Good and Decreasing are defined inline, the latter with key times that run backwards.
    // Corrupt and Missing are not, so they have to come from the source below.
    const auto controllerJson = nlohmann::json::parse(R"({
        "parameters": [{"name": "X", "type": "float"}, {"name": "Y", "type": "float"}, {"name": "Go", "type": "trigger"}],
        "clips": [{"name": "Good", "length": 1, "loop": true},
                  {"name": "Decreasing", "length": 1, "bones": {"B": {"rotation": [[1, 0, 0, 0], [0, 0, 0, 0]]}}}],
        "states": [{"name": "Idle", "clip": "Good"},
                   {"name": "Serve", "clip": "Corrupt"},
                   {"name": "Hit", "clip": "Decreasing"},
                   {"name": "Run", "blendTree": {"x": "X", "y": "Y", "children": [
                       {"clip": "Good", "position": [0, 0]}, {"clip": "Missing", "position": [0, 1]}]}},
                   {"name": "Lost", "blendTree": {"x": "X", "y": "Y", "children": [{"clip": "Missing", "position": [0, 0]}]}}],
        "transitions": [{"from": "Any", "to": "Serve", "conditions": [{"parameter": "Go"}]}]})");
    // As clips come from files: one cannot be parsed, one is not there.
    auto source = [](const std::string& name) -> std::shared_ptr<const AnimationClip> {
        if (name == "Corrupt") throw std::runtime_error("Corrupt.json is not valid JSON");
        return nullptr;
    };
    LogCapture log;
    std::shared_ptr<AnimatorController> controller;
    // The exception for Corrupt has to be caught for that clip alone; if it got out, the whole
    // controller would be lost.
    ASSERT_NO_THROW(controller = AnimatorController::FromJson(controllerJson, source));
    // All the states keep their places too, which the indexes below rely on.
    ASSERT_EQ(controller->states.size(), 5u);
    EXPECT_NE(controller->states[0].clip, nullptr);
    EXPECT_EQ(controller->states[1].clip, nullptr);
    EXPECT_EQ(controller->states[2].clip, nullptr);
    ASSERT_TRUE(controller->states[3].blendTree);
    // Only the child with the missing clip is dropped from Run; the one with Good stays.
    ASSERT_EQ(controller->states[3].blendTree->children.size(), 1u);
    EXPECT_EQ(controller->states[3].blendTree->children[0].clip->name, "Good");
    // The missing clip was this tree's only child, so the state has no tree at all instead of an
    // empty one.
    EXPECT_FALSE(controller->states[4].blendTree);
    // The transition to Serve survives although Serve has lost its clip.
    EXPECT_EQ(controller->transitions.size(), 1u);
    for (const char* clip : {"Corrupt", "Decreasing", "Missing"}) {
        // Missing is wanted by both Run and Lost, yet only one line may mention it.
        int lines = 0;
        for (const std::string& line : log.Lines())
            if (line.find(std::string("clip ") + clip + " is skipped") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << clip << " is reported once";
    }
}
