/*
 * Keeps the scene table and carries out scene changes in two steps. LoadScene only records an
 * index in pending_; ApplyPendingLoad later destroys the old objects, runs the builder, completes
 * the waiting operations and calls the loaded handlers, in that order. The asynchronous calls use
 * the same path and add an operation to be marked done.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void SceneManager::Register(int index, std::string name, Builder builder) {
    // Registering an index again replaces its entry.
    scenes_[index] = Entry{std::move(name), std::move(builder)};
}

int SceneManager::IndexOf(const std::string& name) const {
    // The map is ordered by index, so of two scenes with the same name the lowest index is found.
    for (auto& [index, entry] : scenes_) {
        if (entry.name == name) return index;
    }
    return -1;
}

bool SceneManager::LoadScene(int index) {
    if (!scenes_.count(index)) {
        Log::Error("Scene with build index " + std::to_string(index) + " is not registered");
        return false;
    }
    // The last request wins: asking for 2 and then 3 before the load is applied builds only 3, and
    // the operations of both finish with it.
    pending_ = index;
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto operation = std::make_shared<AsyncOperation>();
    if (LoadScene(index)) {
        pendingOperations_.push_back(operation);
    } else {
        // A refused load counts as done at once, so code waiting on isDone() does not wait
        // forever.
        operation->done_ = true;
    }
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not registered");
        auto operation = std::make_shared<AsyncOperation>();
        operation->done_ = true;
        return operation;
    }
    return LoadSceneAsync(index);
}

int SceneManager::AddLoadedHandler(LoadedHandler handler) {
    int id = nextHandlerId_++;
    loadedHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void SceneManager::RemoveLoadedHandler(int id) {
    loadedHandlers_.erase(std::remove_if(loadedHandlers_.begin(), loadedHandlers_.end(),
                                         [id](const auto& h) { return h.first == id; }),
                          loadedHandlers_.end());
}

void SceneManager::ApplyPendingLoad() {
    if (pending_ < 0) return;
    int index = pending_;
    // Cleared before the builder and handlers run, so a load they request stays pending for the
    // next call.
    pending_ = -1;
    // Destroying a root takes its children with it, so each entry is checked before it is read.
    for (GameObject* object : engine_.Objects()) {
        if (!engine_.IsAlive(object)) continue;
        if (!object->transform().parent() && !object->keptAcrossScenes()) engine_.DestroyImmediate(object);
    }
    // Set before the builder runs, so activeScene() already names the new scene during
    // construction.
    active_ = SceneInfo{index, scenes_[index].name};
    engine_.BeginConstruction();
    scenes_[index].builder();
    engine_.EndConstruction();
    std::vector<std::shared_ptr<AsyncOperation>> operations;
    operations.swap(pendingOperations_);
    for (auto& op : operations) op->done_ = true;
    // Iterates over a copy, so a handler may add or remove handlers; such changes count from the
    // next load.
    auto handlers = loadedHandlers_;
    for (auto& [id, handler] : handlers) handler(active_);
}

}  // namespace engine
