/*
 * Turns JSON into an animator controller and finds its states and parameters by name. FromJson
 * reads clips, then parameters, states and transitions, because the later sections refer by name
 * to the earlier ones, and state and parameter names are resolved to indices on the way. A
 * structural mistake throws, while a clip that fails is only logged. FromFile adds a folder as the
 * source of clips, and Load puts a cache in front and turns exceptions into null.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {

AnimatorParameterType ParseType(const std::string& type, const std::string& parameter) {
    if (type == "float") return AnimatorParameterType::Float;
    if (type == "bool") return AnimatorParameterType::Bool;
    if (type == "trigger") return AnimatorParameterType::Trigger;
    throw std::runtime_error("parameter " + parameter + ": unknown type " + type);
}

// Names are matched exactly, so "Greater" is rejected where "greater" passes. The table is built
// once, on the first call.
AnimatorConditionMode ParseMode(const std::string& mode) {
    static const std::map<std::string, AnimatorConditionMode> modes{
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
    auto it = modes.find(mode);
    if (it == modes.end()) throw std::runtime_error("unknown condition mode " + mode);
    return it->second;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // With exceptions switched off, a syntax error comes back as a discarded value, so the message
    // thrown below can name the file.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) throw std::runtime_error(file.string() + " is not valid JSON");
    return data;
}

}  // namespace

// Linear search that returns the first match. The -1 for a miss is also what a transition's from
// uses for "any state", so a caller must check the result before storing it, as stateIndex in
// FromJson does.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// The result indexes parameters, and conditions and blend trees store it, so reordering that
// vector after loading would make them point at other parameters.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

// Clips come out in order of first use. Duplicates are detected by pointer, so two separately
// loaded clips with equal content both appear. States without motion hold a null clip, which is
// passed over.
std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    auto add = [&](const std::shared_ptr<const AnimationClip>& c) {
        if (c && std::find(clips.begin(), clips.end(), c) == clips.end()) clips.push_back(c);
    };
    for (auto& s : states) {
        add(s.clip);
        if (s.blendTree) {
            for (auto& child : s.blendTree->children) add(child.clip);
        }
    }
    return clips;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data, const ClipSource& source) {
    if (!data.is_object()) throw std::runtime_error("an animator controller is a JSON object");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = data.value("name", std::string("controller"));

    // A clip that cannot be read is left out (its states play no motion) rather than taking the
    // whole controller, and every character using it, down with it. Each is reported once.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    auto skip = [&](const std::string& clipName, const std::exception& e) {
        Log::Error("animator controller " + controller->name + ": clip " + clipName + " is skipped: " + e.what());
        // The null entry counts as found in later lookups, so a second state naming this clip
        // neither calls the source nor logs again.
        clips[clipName] = nullptr;
    };
    // Inline clips go into the map first, so they win over a clip of the same name from the
    // source. Of two inline clips sharing a name, the later one stays.
    for (auto& inline_clip : data.value("clips", nlohmann::json::array())) {
        try {
            auto clip = AnimationClip::FromJson(inline_clip);
            clips[clip->name] = clip;
        } catch (const std::exception& e) {
            // The entry that failed may not be an object or may lack a usable name, so the name is
            // checked before it is read for the log.
            const auto name = inline_clip.is_object() ? inline_clip.find("name") : inline_clip.end();
            skip(name != inline_clip.end() && name->is_string() ? name->get<std::string>() : "(unnamed)", e);
        }
    }
    // Looks in the map first and asks the source only for new names. An empty source and a null
    // result both become "not found", thrown here just to reach the handler that records the skip.
    auto clip = [&](const std::string& clipName) -> std::shared_ptr<const AnimationClip> {
        auto it = clips.find(clipName);
        if (it != clips.end()) return it->second;
        try {
            auto loaded = source ? source(clipName) : nullptr;
            if (!loaded) throw std::runtime_error("not found");
            clips[clipName] = loaded;
            return loaded;
        } catch (const std::exception& e) {
            skip(clipName, e);
            return nullptr;
        }
    };
    // Resolves a parameter name to its index. It sees only what has been loaded so far, which is
    // why the parameters are read before states and transitions.
    auto parameter = [&](const nlohmann::json& name, const std::string& where) {
        int index = controller->FindParameter(name.get<std::string>());
        if (index < 0) throw std::runtime_error(where + ": no parameter " + name.get<std::string>());
        return index;
    };

    for (auto& p : data.value("parameters", nlohmann::json::array())) {
        AnimatorParameter param;
        param.name = p.at("name").get<std::string>();
        param.type = ParseType(p.value("type", std::string("float")), param.name);
        // A trigger's default is read as a bool too. The JSON value must have the matching type: 0
        // for a bool parameter throws, false is accepted.
        if (p.contains("default")) {
            if (param.type == AnimatorParameterType::Float) param.defaultFloat = p["default"].get<float>();
            else param.defaultBool = p["default"].get<bool>();
        }
        // Tested before the push, as the parameter would otherwise find itself.
        if (controller->FindParameter(param.name) >= 0) throw std::runtime_error("parameter " + param.name + " twice");
        controller->parameters.push_back(param);
    }

    for (auto& s : data.at("states")) {
        AnimatorState state;
        state.name = s.at("name").get<std::string>();
        if (controller->FindState(state.name) >= 0) throw std::runtime_error("state " + state.name + " twice");
        state.tag = s.value("tag", std::string());
        state.speed = s.value("speed", 1.0f);
        // A state with both keys uses the clip and ignores the blend tree.
        if (s.contains("clip")) {
            state.clip = clip(s["clip"].get<std::string>());
            if (state.clip) state.loop = state.clip->loop;
        } else if (s.contains("blendTree")) {
            const auto& t = s["blendTree"];
            BlendTree tree;
            tree.parameterX = parameter(t.at("x"), "state " + state.name);
            tree.parameterY = parameter(t.at("y"), "state " + state.name);
            // Both indices are valid here, since parameter() throws on an unknown name.
            for (int axis : {tree.parameterX, tree.parameterY}) {
                if (controller->parameters[static_cast<size_t>(axis)].type != AnimatorParameterType::Float) {
                    throw std::runtime_error("state " + state.name + ": a blend tree needs float parameters");
                }
            }
            const auto& children = t.at("children");
            for (auto& c : children) {
                BlendTree::Child child;
                child.clip = clip(c.at("clip").get<std::string>());
                child.position = {c.at("position").at(0).get<float>(), c.at("position").at(1).get<float>()};
                // A dropped child leaves the others at their positions, so the weights are shared
                // among those that remain.
                if (child.clip) tree.children.push_back(child);
            }
            // Tests the list in the JSON, not the children kept: an empty list is an error, but
            // one whose clips were all skipped is let through.
            if (children.empty()) throw std::runtime_error("state " + state.name + ": empty blend tree");
            // With every clip skipped the state is left without motion, like a state without a clip.
            if (!tree.children.empty()) {
                state.loop = tree.children.front().clip->loop;
                state.blendTree = std::move(tree);
            }
        }
        // An explicit "loop" overrides the value taken from the clip or from the first remaining
        // child: a looping clip with "loop": false gives a state that does not loop.
        state.loop = s.value("loop", state.loop);
        for (auto& b : s.value("behaviours", nlohmann::json::array())) state.behaviours.push_back(b.get<std::string>());
        controller->states.push_back(std::move(state));
    }
    // Must come before the default state is chosen, because front() is evaluated there even when
    // "defaultState" is given.
    if (controller->states.empty()) throw std::runtime_error("an animator controller needs a state");

    auto stateIndex = [&](const std::string& stateName, const std::string& where) {
        int index = controller->FindState(stateName);
        if (index < 0) throw std::runtime_error(where + ": no state " + stateName);
        return index;
    };
    controller->defaultState = stateIndex(data.value("defaultState", controller->states.front().name), "defaultState");

    for (auto& t : data.value("transitions", nlohmann::json::array())) {
        AnimatorTransition transition;
        std::string from = t.at("from").get<std::string>();
        std::string where = "transition " + from + " -> " + t.at("to").get<std::string>();
        // "Any" is reserved as a source: a state with that name could be a destination, but no
        // transition could start from it alone.
        transition.from = from == "Any" ? -1 : stateIndex(from, where);
        transition.to = stateIndex(t.at("to").get<std::string>(), where);
        transition.hasExitTime = t.value("hasExitTime", false);
        transition.exitTime = t.value("exitTime", 1.0f);
        transition.duration = t.value("duration", 0.0f);
        transition.offset = t.value("offset", 0.0f);
        transition.canTransitionToSelf = t.value("canTransitionToSelf", false);
        for (auto& c : t.value("conditions", nlohmann::json::array())) {
            AnimatorCondition condition;
            condition.parameter = parameter(c.at("parameter"), where);
            condition.mode = ParseMode(c.value("mode", std::string("if")));
            condition.threshold = c.value("threshold", 0.0f);
            auto type = controller->parameters[static_cast<size_t>(condition.parameter)].type;
            // Float parameters take the four comparing modes, bools and triggers only if and
            // ifNot. "greater" on a float gives true and true and passes; "if" on a float gives
            // false and true and throws. As a missing mode means "if", a float condition has to
            // name its mode.
            bool numeric = condition.mode != AnimatorConditionMode::If && condition.mode != AnimatorConditionMode::IfNot;
            if (numeric != (type == AnimatorParameterType::Float)) {
                throw std::runtime_error(where + ": condition does not fit parameter " +
                                         controller->parameters[static_cast<size_t>(condition.parameter)].name);
            }
            transition.conditions.push_back(condition);
        }
        // With neither, nothing would hold the transition back.
        if (transition.conditions.empty() && !transition.hasExitTime) {
            throw std::runtime_error(where + ": needs a condition or an exit time");
        }
        controller->transitions.push_back(std::move(transition));
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromFile(const std::filesystem::path& file,
                                                                 const std::filesystem::path& clipFolder) {
    // The folder is captured by value, so the clip source does not depend on the caller's path
    // staying alive. A clip called Run is read from Run.json in that folder.
    return FromJson(ReadJson(file), [clipFolder](const std::string& clipName) {
        return AnimationClip::FromFile(clipFolder / (clipName + ".json"));
    });
}

// The cache is keyed by the full path and keeps its controllers until the program ends, so later
// edits to a file are not picked up. It has no lock, so calls must not overlap. A failure is not
// stored: the next call reads the file and logs again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& controllerName) {
    static std::map<std::filesystem::path, std::shared_ptr<const AnimatorController>> cache;
    std::filesystem::path folder = Paths::AssetsDirectory() / "animation";
    std::filesystem::path file = folder / "controllers" / (controllerName + ".json");
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    try {
        auto controller = FromFile(file, folder / "clips");
        cache[file] = controller;
        return controller;
    } catch (const std::exception& e) {
        Log::Error("animator controller " + controllerName + " cannot be loaded: " + e.what());
        return nullptr;
    }
}

}  // namespace engine
