#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/TaskList.h"

namespace engine {

class GameObject;
class Transform;

// A solid contact reported to the components of both objects.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// Behaviour attached to a GameObject. The engine calls the moments:
// Awake (created), OnEnable, Start (before the first Update), Update, FixedUpdate,
// LateUpdate, OnDisable, OnDestroy, the physics callbacks and OnApplicationPause.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    // Unique for the life of the engine; see engine::WeakRef.
    uint64_t instanceId() const { return instanceId_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Tasks run on this component and stop when it is disabled or destroyed.
    TaskId StartTask(Task task);
    void StopTask(TaskId id);
    void StopAllTasks();
    bool IsTaskRunning(TaskId id) const { return tasks_.IsRunning(id); }

    // Timed calls keep running while the component is disabled, until cancelled or destroyed.
    void Invoke(std::function<void()> call, float delay);
    void InvokeRepeating(std::function<void()> call, float firstDelay, float interval);
    void CancelInvoke();
    bool IsInvoking() const { return !invokes_.empty(); }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine stops calling Update, FixedUpdate and LateUpdate on a component whose class
    // leaves them as they are here; overrides therefore never call these.
    virtual void Update() { unusedMoments_ |= kNoUpdate; }
    virtual void FixedUpdate() { unusedMoments_ |= kNoFixedUpdate; }
    virtual void LateUpdate() { unusedMoments_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    virtual void OnTriggerEnter(GameObject& other) {}
    virtual void OnTriggerExit(GameObject& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    // The application went to the background or lost the player (true), or came back (false);
    // told to every enabled component of an active object, once per change.
    virtual void OnApplicationPause(bool paused) {}

private:
    friend class GameObject;
    friend class Engine;
    void SchedulePolling();

    GameObject* gameObject_ = nullptr;
    uint64_t instanceId_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;     // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool destroying_ = false;
    bool pollScheduled_ = false;  // on the engine's list of components with tasks or timed calls
    static constexpr uint8_t kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4;
    uint8_t unusedMoments_ = 0;
    TaskList tasks_;
    TaskList invokes_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
