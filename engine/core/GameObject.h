/*
 * Holds a scene object's identity, flags, transform and components, and answers typed queries over
 * them. The constructor is private and Engine is a friend, so other code gets objects through
 * Create. Queries test components with dynamic_cast, so T may be a base class as well as the
 * concrete type. Searches downwards share CollectInChildren, while GetComponentInParent climbs the
 * transform's parents. The pointers they return own nothing: components_ holds the components, and
 * they go with the object.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class Component;
class Engine;

// A named, tagged object in a scene with a transform and components.
class GameObject {
public:
    // Not copyable, because components_ is the sole owner of its components and other code holds
    // plain pointers to the object.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Creates an object in the running engine; it belongs to the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Which of the physics layers the object's colliders are on (see Physics).
    static constexpr int kLayerCount = 32;
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyPending_; }
    // SceneManager::ApplyPendingLoad reads this for objects without a parent; a child that has it
    // set still goes when its root is destroyed.
    bool keptAcrossScenes() const { return persistent_; }
    int sceneIndex() const { return sceneIndex_; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // The live list, not a copy, so a loop over it must not add or remove components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Called by Transform when the parent changes.
    void OnParentChanged();

private:
    friend class Engine;
    GameObject(Engine& engine, uint64_t id, std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine& engine_;
    // ObjectRef compares this with the id it saved, which is how it tells a new object from an old
    // one that stood at the same address.
    uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool inConstructionList_ = false;
    int sceneIndex_ = -1;
    bool persistent_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move below, which leaves component empty.
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
}

// Gives the first match in stored order, or null; the active flags play no part.
template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

// Depth first: an object's own matches come before those of its children, and one child's whole
// branch comes before the next child.
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // Ends the whole branch, so nothing below an inactive object is visited unless includeInactive
    // is set.
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_.children()) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        // The return above leaves only one level of the recursion, so each caller checks out as
        // well. If A has children B and C and B matches, B returns and A then stops before C. This
        // needs out to be empty at the start, as it is in GetComponentInChildren.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    // The search starts at this object itself, and the nearest match wins.
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
