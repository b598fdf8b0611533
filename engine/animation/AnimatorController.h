#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/BlendTree.h"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;    // normalised time of the source
    float duration = 0.0f;    // cross-fade, in seconds
    float offset = 0.0f;      // normalised time the destination starts at
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::shared_ptr<const AnimationClip> clip;
    std::optional<BlendTree> blendTree;
    float speed = 1.0f;
    bool loop = false;
    std::vector<std::string> behaviours;  // names registered with StateMachineBehaviour
};

// A state machine read from JSON data:
// {"name": ..., "defaultState": "Idle",
//  "parameters": [{"name": "Speed", "type": "float|bool|trigger", "default": 0}],
//  "clips": [inline clips, optional],
//  "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "loop": true, "tag": "", "behaviours": ["..."]},
//             {"name": "Run", "blendTree": {"x": "X", "y": "Y", "children": [{"clip": "...", "position": [0, 1]}]}}],
//  "transitions": [{"from": "Idle" | "Any", "to": "Run", "conditions": [{"parameter": "Speed", "mode":
//                   "if|ifNot|greater|less|equals|notEqual", "threshold": 0.1}], "hasExitTime": false,
//                   "exitTime": 1, "duration": 0.1, "offset": 0, "canTransitionToSelf": false}]}
// Clips not given inline are read from the clip folder as <name>.json.
class AnimatorController {
public:
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(const std::string& name)>;

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    // Every clip any state plays.
    std::vector<std::shared_ptr<const AnimationClip>> Clips() const;

    // Throw std::runtime_error naming what is wrong.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& data, const ClipSource& clips);
    static std::shared_ptr<AnimatorController> FromFile(const std::filesystem::path& file,
                                                        const std::filesystem::path& clipFolder);

    // <assets>/animation/controllers/<name>.json with clips from <assets>/animation/clips/,
    // read once and shared; null (with the reason in the error log) when it cannot be read.
    static std::shared_ptr<const AnimatorController> Load(const std::string& controllerName);
};

}  // namespace engine
