/*
 * Holds an object's layer, active switch and components, and finds objects by name or tag, while
 * the engine owns the objects. A change is stored here first and then passed to the engine, which
 * calls the components, so their handlers already see the new state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <stdexcept>
#include <string>

namespace engine {

GameObject::GameObject(Engine& engine, uint64_t id, std::string name)
    : engine_(engine), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("a layer is 0 to 31, not " + std::to_string(layer));
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    // A repeat triggers no callbacks.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_.RefreshActivation(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer and the list entry must be in place before OnComponentAdded, which may run
    // Awake at once.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (!destroyPending_) engine_.OnComponentAdded(*this, *raw);
    return raw;
}

void GameObject::OnParentChanged() {
    // The new parent may differ in active state, so the object and its descendants are worked out
    // again.
    if (engine_.IsAlive(this)) engine_.RefreshActivation(*this);
}

// Among active objects sharing a name, the one created first is returned; inactive ones are not
// found.
GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* o : Engine::Current().Objects()) {
        if (o->activeInHierarchy() && o->name() == name) return o;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* o : Engine::Current().Objects()) {
        if (o->activeInHierarchy() && o->tag() == tag) return o;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : Engine::Current().Objects()) {
        if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o);
    }
    return out;
}

}  // namespace engine
