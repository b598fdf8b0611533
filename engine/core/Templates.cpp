/*
 * Holds a process-wide table of object builders keyed by path and turns an entry into a live
 * hierarchy. Register fills the table, and the path form of Instantiate looks an entry up and
 * hands it to the other form, which creates the root and lets the builder fill it.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, Template>& Registry() {
    // Built on first use, so registering from another file's static initializer works whatever the
    // order.
    static std::map<std::string, Template> registry;
    return registry;
}
}  // namespace

void Templates::Register(const std::string& path, std::function<void(GameObject& root)> build) {
    // A second registration under the same path replaces the first.
    Registry()[path] = Template{path, std::move(build)};
}

const Template* Templates::Find(const std::string& path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> Templates::Paths() {
    std::vector<std::string> out;
    for (auto& [path, tpl] : Registry()) out.push_back(path);
    return out;
}

void Templates::Clear() { Registry().clear(); }

GameObject* Instantiate(const Template& tpl, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    Engine& engine = Engine::Current();
    auto slash = tpl.path.find_last_of('/');
    // The object is named after the last path segment: "MultiplayerCharacters/TeamA/male_1" gives
    // "male_1".
    std::string name = slash == std::string::npos ? tpl.path : tpl.path.substr(slash + 1);
    engine.BeginConstruction();
    GameObject* root = engine.CreateObject(name, parent);
    // The root already has its parent here, so position and rotation are world values even for a
    // nested object.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    if (tpl.build) tpl.build(*root);
    engine.EndConstruction();
    return root;
}

GameObject* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    const Template* tpl = Templates::Find(path);
    if (!tpl) {
        Log::Error("No template is registered at '" + path + "'");
        return nullptr;
    }
    return Instantiate(*tpl, position, rotation, parent);
}

}  // namespace engine
