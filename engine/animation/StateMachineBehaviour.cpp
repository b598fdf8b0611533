/*
 * Keeps a process-wide table from names to factories; registering a name again replaces its
 * factory, and Create runs the stored one.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, StateMachineBehaviour::Factory>& Registry() {
    // Built on first use, so it is ready even during static initialisation.
    static std::map<std::string, StateMachineBehaviour::Factory> registry;
    return registry;
}
}  // namespace

void StateMachineBehaviour::Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second();
}

}  // namespace engine
