#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

// Runs an animator controller on the bones under its object: parameters drive transitions
// between states; each frame the states' clips (cross-faded during a transition) pose the
// bones, found by name among the object and its descendants. States start at normalised
// time 0; their behaviours hear the entry, every later update and the exit. Disabling the
// object rewinds the machine to its default state; parameters keep their values.
class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires, or until it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // The state being faded into; an empty name when there is no transition.
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return fading_; }
    // Jumps to a state at once.
    void Play(std::string_view state, float normalizedTime = 0.0f);

    template <class T, class... Args> T* AddBehaviour(std::string_view state, Args&&... args);
    template <class T> T* GetBehaviour() const;

    // Moves the machine on by dtSeconds (the frame's game time when the engine runs it).
    void Advance(float dtSeconds);
    // Finds the bones again, taking their present local pose as the rest pose.
    void Rebind();

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        float time = 0.0f;  // normalised
    };
    struct Bone {
        GameObject* object;
        uint64_t objectId;
        Transform* transform;
        glm::vec3 restPosition;
        glm::quat restRotation;
        bool gone;  // its object has been destroyed
    };

    bool AttachBehaviour(std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour);
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    float StateLength(int state) const;
    const std::vector<float>& TreeWeights(const BlendTree& tree) const;
    AnimatorStateInfo Info(const Playback& p) const;
    void Tick(Playback& p, float dt) const;
    void Enter(const Playback& p);
    void Exit(const Playback& p);
    void UpdateHooks(const Playback& p);
    bool Passes(const AnimatorTransition& t, const Playback& source) const;
    void EvaluateTransitions();
    void StartTransition(const AnimatorTransition& t);
    void Bind();
    void Unbind();
    static bool Alive(const Bone& bone);
    void ApplyPose();
    void Accumulate(const Playback& p, float weight);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> floats_;
    std::vector<bool> flags_;  // bools and triggers
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    Playback current_;
    Playback next_;
    bool fading_ = false;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool started_ = false;
    float speed_ = 1.0f;

    bool bound_ = false;
    std::vector<Bone> bones_;
    std::map<const AnimationClip*, std::vector<int>> trackBones_;
    std::vector<BoneDelta> scratch_;
    std::vector<glm::vec3> offsets_;
    std::vector<glm::quat> rotations_;
    mutable const BlendTree* weightsTree_ = nullptr;
    mutable glm::vec2 weightsPoint_{0.0f};
    mutable std::vector<float> weights_;
    uint64_t bonesCheckedAt_ = 0;
    mutable std::set<std::string, std::less<>> warned_;
};

template <class T, class... Args> T* Animator::AddBehaviour(std::string_view state, Args&&... args) {
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = behaviour.get();
    return AttachBehaviour(state, std::move(behaviour)) ? raw : nullptr;
}

template <class T> T* Animator::GetBehaviour() const {
    for (auto& list : behaviours_) {
        for (auto& b : list) {
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
    }
    return nullptr;
}

}  // namespace engine
