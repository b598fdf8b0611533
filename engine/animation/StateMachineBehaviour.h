#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

class Animator;

// Code attached to a state of an animator: told when the state is entered, on every update
// of the state after that (with its normalised time), and when the state is left. Each
// animator has its own instances. Controllers name behaviours by the names registered here.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(const std::string& name, Factory factory);
    // Null when nothing is registered under the name.
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& name);
};

}  // namespace engine
