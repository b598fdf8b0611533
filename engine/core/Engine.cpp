/*
 * Runs the component runtime: it creates objects, takes components from Awake to OnDestroy and
 * steps the frame. Activation changes flow through RefreshActivation to UpdateLive, which puts
 * live components on the schedules that Frame visits. Destroy only marks and queues; EndFrame
 * frees what was queued and then lets the scene manager apply a pending load. The sets of living
 * objects and components let a stale pointer be tested without following it. Callbacks may create,
 * switch or destroy things at nearly any point, which is why many loops go by index, copy or swap
 * first.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
Engine* current = nullptr;
uint64_t NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

namespace detail {
// Code called inside a fixed step sees the clock that advances by whole steps; all other code sees
// the frame's scaled time.
double GameTimeNow() {
    auto& t = Engine::Current().time();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double RealTimeNow() { return Engine::Current().time().unscaledTime; }
int64_t CurrentFrame() { return Engine::Current().time().frameCount; }
}  // namespace detail

Engine::Engine() : instanceId_(NextInstanceId()), scenes_(*this) {
    assert(!current && "only one engine runs at a time");
    current = this;
}

Engine::~Engine() {
    // Tear down in an orderly way so OnDisable/OnDestroy still see a working engine.
    std::vector<GameObject*> roots;
    // The roots are gathered first because DestroyNow erases from objects_.
    for (auto& o : objects_) {
        if (!o->transform().parent()) roots.push_back(o.get());
    }
    for (GameObject* root : roots) {
        // An OnDestroy of an earlier root may already have freed this one.
        if (IsAlive(root)) DestroyNow(*root);
    }
    objects_.clear();
    // Cleared last, so callbacks during the teardown can still reach Engine::Current().
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, nextObjectId_++, std::move(name)));
    GameObject* raw = object.get();
    raw->sceneIndex_ = scenes_.activeScene().buildIndex;
    objects_.push_back(std::move(object));
    alive_.insert(raw);
    if (parent) raw->transform().SetParent(parent, false);
    // Needed without a parent too, to work out the first active state. Under an inactive parent
    // the object starts inactive.
    RefreshActivation(*raw);
    return raw;
}

// Safe for a pointer to a component that is already gone: only the set is read.
bool Engine::IsAlive(const Component* component) const {
    return component && aliveComponents_.count(component) != 0 && !component->destroying_;
}

bool Engine::IsAlive(const Component* component, uint64_t instanceId) const {
    // The address is looked up and the id compared before the component itself is read, so a freed
    // pointer is not followed.
    auto it = component ? aliveComponents_.find(component) : aliveComponents_.end();
    return it != aliveComponents_.end() && it->second == instanceId && !component->destroying_;
}

// Returns a copy in creation order, so callers may create objects while walking it. Objects
// waiting for the end of the frame to be destroyed are left out.
std::vector<GameObject*> Engine::Objects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (alive_.count(o.get()) && !o->destroyPending_) out.push_back(o.get());
    }
    return out;
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    // Handlers may create or destroy objects: the ones to tell are chosen first, and each is
    // checked again just before it is told.
    std::vector<std::pair<Component*, uint64_t>> told;
    for (GameObject* object : Objects()) {
        if (!object->activeInHierarchy()) continue;
        for (auto& component : object->components()) {
            if (component->isActiveAndEnabled()) told.emplace_back(component.get(), component->instanceId());
        }
    }
    for (auto [component, id] : told) {
        // A component switched off or destroyed by an earlier handler is skipped; one switched on
        // meanwhile was not chosen and is not told.
        if (IsAlive(component, id) && component->isActiveAndEnabled()) component->OnApplicationPause(paused);
    }
}

// The object stays alive and active until EndFrame. The pending mark makes a second call do
// nothing, so each object is queued once.
void Engine::Destroy(GameObject* object) {
    if (!object || !IsAlive(object) || object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object);
}

// Unlike the overload for objects, this reads the component straight away, so the pointer must
// still be valid. IsAlive answers false for it from here on, while OnDisable and OnDestroy wait
// for EndFrame.
void Engine::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    pendingComponentDestroy_.push_back(component);
}

// Frees the object and its descendants before returning, so pointers to them are stale afterwards.
void Engine::DestroyImmediate(GameObject* object) {
    if (object && IsAlive(object)) DestroyNow(*object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root, whichever object of the hierarchy was passed.
    Transform* root = object->transform().root();
    root->gameObject().persistent_ = true;
}

void Engine::OnComponentAdded(GameObject& object, Component& component) {
    component.instanceId_ = nextComponentId_++;
    aliveComponents_[&component] = component.instanceId_;
    // Inside a construction scope the object is only noted, once thanks to its flag, and
    // EndConstruction brings its components to life.
    if (constructionDepth_ > 0) {
        if (!object.inConstructionList_) {
            object.inConstructionList_ = true;
            constructionList_.push_back(&object);
        }
        return;
    }
    UpdateLive(component);
}

void Engine::EndConstruction() {
    assert(constructionDepth_ > 0);
    // Nested scopes only count down: at depth 2 the first call leaves 1 and returns.
    if (--constructionDepth_ > 0) return;
    std::vector<GameObject*> built;
    // The list is taken away and the flags cleared before any callback, because an Awake may open
    // a new scope and list the same objects again.
    built.swap(constructionList_);
    for (GameObject* object : built) object->inConstructionList_ = false;
    for (GameObject* object : built) {
        if (!IsAlive(object)) continue;
        // By index, since Awake may add components and make the vector move its storage.
        for (size_t i = 0; i < object->components_.size(); ++i) UpdateLive(*object->components_[i]);
    }
}

// Works from the top down, as each object reads its parent's finished state. A child that is
// itself switched on becomes inactive under an inactive parent, yet keeps activeSelf_ and so
// returns with the parent.
void Engine::RefreshActivation(GameObject& object) {
    Transform* parent = object.transform().parent();
    bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    object.activeInHierarchy_ = object.activeSelf_ && parentActive && !object.destroyPending_;
    if (constructionDepth_ > 0) {
        if (!object.inConstructionList_) {
            object.inConstructionList_ = true;
            constructionList_.push_back(&object);
        }
    } else {
        for (size_t i = 0; i < object.components_.size(); ++i) UpdateLive(*object.components_[i]);
    }
    // Copy: a moment may reparent children.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) RefreshActivation(child->gameObject());
}

// Brings one component in line with its object's state; a repeat with nothing changed does
// nothing. Awake runs once, at the first active moment, even if the component is disabled, while
// OnEnable and OnDisable alternate with live_.
void Engine::UpdateLive(Component& c) {
    GameObject& object = c.gameObject();
    if (object.activeInHierarchy_ && !c.awoken_ && !c.destroying_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Worked out after Awake, which may itself have switched off the component or its object.
    bool shouldBeLive = object.activeInHierarchy_ && c.enabled_ && !c.destroying_ && c.awoken_;
    if (shouldBeLive && !c.live_) {
        // Set before the callback, so a nested call from inside OnEnable does not enable it twice.
        c.live_ = true;
        c.OnEnable();
        if (!c.started_) QueueStart(c);
        // OnEnable may have switched the component off again, in which case it must not join the
        // schedules.
        if (c.live_) ScheduleMoments(c);
    } else if (!shouldBeLive && c.live_) {
        c.live_ = false;
        c.OnDisable();
        c.tasks_.StopAll();
        UnscheduleMoments(c);
    }
}

void Engine::QueueStart(Component& component) { pendingStart_.push_back(&component); }

void Engine::RunPendingStarts() {
    // By index, because a Start may queue more components; those start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Null entries are destroyed components. One that is not live is dropped here and queued
        // again by UpdateLive when next switched on. The started_ test also covers a component
        // queued twice by being switched off and on before its start.
        if (!c || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

int Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    int id = nextPhaseHandlerId_++;
    phaseHandlers_.push_back({id, phase, std::move(handler)});
    return id;
}

void Engine::RemovePhaseHandler(int id) {
    for (auto& h : phaseHandlers_) {
        // Only emptied, so the indices of a RunPhase under way stay valid; EndFrame erases the
        // entry.
        if (h.id == id) h.handler = nullptr;
    }
}

void Engine::RunPhase(FramePhase phase) {
    // A handler added for this phase while it runs is appended and still called in the same pass.
    for (size_t i = 0; i < phaseHandlers_.size(); ++i) {
        if (phaseHandlers_[i].phase == phase && phaseHandlers_[i].handler) {
            auto handler = phaseHandlers_[i].handler;  // may remove itself
            handler();
        }
    }
}

namespace {
bool Takes(const Component& c, const GameObject& object) { return object.activeInHierarchy() && c.isActiveAndEnabled(); }
}  // namespace

void Engine::SchedulePolling(Component& component) { polled_.Insert(component); }

// Only live components are on the frame's schedules, so switched-off objects (hidden screens)
// cost nothing a frame. A component switched on joins in its place, so a step under way still
// reaches it if it comes later, as a walk over every object would.
void Engine::ScheduleMoments(Component& c) {
    // Contains prevents a second entry when OnEnable switches the component off and on: the inner
    // UpdateLive has then scheduled it before the outer one gets here.
    if (!(c.unusedMoments_ & Component::kNoFixedUpdate) && !fixedUpdates_.Contains(c)) fixedUpdates_.Insert(c);
    if (!(c.unusedMoments_ & Component::kNoUpdate) && !updates_.Contains(c)) updates_.Insert(c);
    if (!(c.unusedMoments_ & Component::kNoLateUpdate) && !lateUpdates_.Contains(c)) lateUpdates_.Insert(c);
}

void Engine::UnscheduleMoments(const Component& c) {
    fixedUpdates_.Remove(c);
    updates_.Remove(c);
    lateUpdates_.Remove(c);
}

void Engine::Unschedule(const Component& component) {
    UnscheduleMoments(component);
    if (component.pollScheduled_) polled_.Remove(component);
}

// Timed calls in invokes_ are polled even while the component is switched off, tasks only while it
// is live. A component with neither left goes off the schedule.
void Engine::PollTasks() {
    polled_.VisitAll([this](Component& c) {
        if (c.destroying_) return true;
        if (!c.invokes_.empty()) c.invokes_.Poll(time_.frameCount, time_.time, time_.unscaledTime);
        if (c.live_ && !c.tasks_.empty()) c.tasks_.Poll(time_.frameCount, time_.time, time_.unscaledTime);
        bool keep = !c.invokes_.empty() || !c.tasks_.empty();
        // Cleared along with the entry, so Unschedule does not look for one that is gone.
        if (!keep) c.pollScheduled_ = false;
        return keep;
    });
}

void Engine::Frame(double unscaledDeltaSeconds) {
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(unscaledDeltaSeconds);
    time_.unscaledTime += unscaledDeltaSeconds;
    // With the default limit of 1/3 s and a scale of 1, a frame of 0.5 s moves time by about 0.333
    // but unscaledTime by 0.5.
    double scaled = std::min(unscaledDeltaSeconds, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;

    RunPhase(FramePhase::NetworkDispatch);
    RunPhase(FramePhase::Input);
    RunPendingStarts();

    time_.fixedAccumulator += scaled;
    // Read once, so a new fixedDeltaTime set during a step counts from the next frame.
    const double step = time_.fixedDeltaTime;
    // With a step of 0.02, a frame of 0.05 s runs two steps and leaves about 0.01 for the next
    // frame. The 1e-9 keeps rounding from delaying a step that is due, and a step of zero runs
    // none instead of looping forever.
    while (step > 0 && time_.fixedAccumulator + 1e-9 >= step) {
        time_.fixedAccumulator -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        fixedUpdates_.VisitAll([](Component& c) {
            // Returning true keeps the component scheduled while it waits for its Start, which may
            // come later than its OnEnable.
            if (!c.started_ || !Takes(c, c.gameObject())) return true;
            c.FixedUpdate();
            // Read after the call: once the component is marked as not using this moment, it
            // leaves the schedule.
            return (c.unusedMoments_ & Component::kNoFixedUpdate) == 0;
        });
        RunPhase(FramePhase::PhysicsStep);
        time_.inFixedStep = false;
    }

    // Components switched on during the handlers or fixed steps get their Start before this
    // frame's Update.
    RunPendingStarts();
    updates_.VisitAll([](Component& c) {
        if (!c.started_ || !Takes(c, c.gameObject())) return true;
        c.Update();
        return (c.unusedMoments_ & Component::kNoUpdate) == 0;
    });
    PollTasks();
    lateUpdates_.VisitAll([](Component& c) {
        if (!c.started_ || !Takes(c, c.gameObject())) return true;
        c.LateUpdate();
        return (c.unusedMoments_ & Component::kNoLateUpdate) == 0;
    });
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::NetworkSend);
    EndFrame();
}

void Engine::EndFrame() {
    RunPhase(FramePhase::EndOfFrame);
    // Destroying may queue more destroys (OnDestroy of one object destroying another).
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Component*> components;
        // Swapped out before the walk, because callbacks may push onto the queue; the outer loop
        // takes the newcomers.
        components.swap(pendingComponentDestroy_);
        for (Component* c : components) {
            if (IsAlive(&c->gameObject())) DestroyComponentNow(*c);
        }
        std::vector<GameObject*> objects;
        objects.swap(pendingDestroy_);
        for (GameObject* o : objects) {
            // When a parent and its child are both queued, the child may already have gone with
            // the parent.
            if (IsAlive(o)) DestroyNow(*o);
        }
    }
    // Erased here, after the phases have run, since erasing inside RunPhase would shift the
    // entries it walks.
    phaseHandlers_.erase(std::remove_if(phaseHandlers_.begin(), phaseHandlers_.end(),
                                        [](const PhaseHandler& h) { return !h.handler; }),
                         phaseHandlers_.end());
    scenes_.ApplyPendingLoad();
}

// OnDisable comes before OnDestroy, and OnDestroy only runs if Awake did. The start queue, the
// schedules and the map must let go of the component before the last statement frees it.
void Engine::DestroyComponentNow(Component& c) {
    c.destroying_ = true;
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    c.tasks_.StopAll();
    c.invokes_.StopAll();
    if (c.awoken_) c.OnDestroy();
    // Replaced by null, not erased, so a RunPendingStarts under way keeps its index.
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
    Unschedule(c);
    aliveComponents_.erase(&c);
    auto& list = c.gameObject().components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == &c; }),
               list.end());
}

void Engine::DestroyNow(GameObject& root) {
    // Collect the hierarchy, disable it, then run OnDestroy and free it.
    std::vector<GameObject*> hierarchy;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!IsAlive(o)) continue;
        hierarchy.push_back(o);
        for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    }
    // Everything is disabled before the first OnDestroy and freed only after the last, so these
    // callbacks can still reach other members of the hierarchy.
    for (GameObject* o : hierarchy) {
        o->destroyPending_ = true;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            c->destroying_ = true;
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            c->tasks_.StopAll();
            c->invokes_.StopAll();
        }
    }
    for (GameObject* o : hierarchy) {
        for (auto& c : o->components_) {
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Detaches the root from a parent that lives on; the descendants need no such step because
    // they go together with their parents.
    root.transform().SetParent(nullptr, true);
    for (GameObject* o : hierarchy) {
        for (auto& c : o->components_) {
            std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
            Unschedule(*c);
            aliveComponents_.erase(c.get());
        }
        alive_.erase(o);
    }
    // Counts every object of the hierarchy: a root with two children adds 3.
    destroyedObjectCount_ += hierarchy.size();
    // The set lets a single pass over objects_ drop the whole hierarchy while the survivors keep
    // their creation order.
    std::unordered_set<const GameObject*> doomed(hierarchy.begin(), hierarchy.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& p) { return doomed.count(p.get()) != 0; }),
                   objects_.end());
}

void Destroy(GameObject* object) { Engine::Current().Destroy(object); }
void Destroy(Component* component) { Engine::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }
// Answers false when no engine exists, where Engine::Current() would assert.
bool IsAlive(const GameObject* object) { return Engine::Exists() && Engine::Current().IsAlive(object); }

}  // namespace engine
