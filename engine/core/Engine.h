#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/ComponentSchedule.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Where systems outside the core (network, input, physics, tweens, rendering) hook into a frame.
enum class FramePhase { NetworkDispatch, Input, PhysicsStep, Tweens, Render, NetworkSend, EndOfFrame };

struct TimeState {
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

// The component runtime: owns every object, runs the frame in a fixed order:
// network dispatch, input, fixed steps (FixedUpdate, physics step), Update, tasks,
// LateUpdate, tweens, render, network send, end of frame (destroys, scene loads).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();
    // Unique for every engine of the process, even one built where a previous one stood.
    uint64_t instanceId() const { return instanceId_; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    bool IsAlive(const GameObject* object) const { return alive_.count(object) != 0; }
    bool IsAlive(const Component* component) const;
    // True only for that very component: a new one built where it was freed has another id.
    bool IsAlive(const Component* component, uint64_t instanceId) const;
    std::vector<GameObject*> Objects() const;
    // Grows whenever objects are freed; equal readings mean every object seen alive still is.
    uint64_t destroyedObjectCount() const { return destroyedObjectCount_; }

    // Runs one frame that took unscaledDeltaSeconds of real time.
    void Frame(double unscaledDeltaSeconds);

    int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(int id);

    // Inside a construction scope, Awake and OnEnable wait until the outermost scope ends,
    // so components of a freshly built hierarchy find each other when created.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();

    // The application is paused while it is out of the player's sight or reach (minimised, in
    // the background, without focus). A change tells every live component; a repeat does nothing.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    TimeState& time() { return time_; }
    SceneManager& scenes() { return scenes_; }

    // Used by GameObject and Component.
    void OnComponentAdded(GameObject& object, Component& component);
    void RefreshActivation(GameObject& object);
    void QueueStart(Component& component);
    // A component that now has tasks or timed calls to poll every frame.
    void SchedulePolling(Component& component);

private:
    struct PhaseHandler { int id; FramePhase phase; std::function<void()> handler; };

    void UpdateLive(Component& component);
    void RunPhase(FramePhase phase);
    void RunPendingStarts();
    void Unschedule(const Component& component);
    void ScheduleMoments(Component& component);
    void UnscheduleMoments(const Component& component);
    void PollTasks();
    void EndFrame();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void LoadPendingScene();

    friend class SceneManager;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_set<const GameObject*> alive_;
    std::unordered_map<const Component*, uint64_t> aliveComponents_;  // component -> its instance id
    uint64_t nextComponentId_ = 1;
    uint64_t destroyedObjectCount_ = 0;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> constructionList_;
    int constructionDepth_ = 0;
    // Who takes part in each per-frame step; components leave the moment steps when their
    // class turns out not to have that moment.
    ComponentSchedule fixedUpdates_, updates_, lateUpdates_, polled_;
    std::vector<PhaseHandler> phaseHandlers_;
    int nextPhaseHandlerId_ = 1;
    uint64_t nextObjectId_ = 1;
    uint64_t instanceId_;
    TimeState time_;
    bool applicationPaused_ = false;
    SceneManager scenes_;
};

// The first component of type T on an active object (or on any object), in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// The usual free functions over the running engine.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
bool IsAlive(const GameObject* object);

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::FindObjectOfType(bool includeInactive) {
    for (GameObject* object : Engine::Current().Objects()) {
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}
