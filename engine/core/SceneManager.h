#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Progress of an asynchronous scene load.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.9f; }

private:
    friend class SceneManager;
    bool done_ = false;
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

// Scenes registered by index and name. A load takes effect at the end of the frame:
// every object not kept with DontDestroyOnLoad is destroyed, then the scene's builder runs.
class SceneManager {
public:
    using Builder = std::function<void()>;
    using LoadedHandler = std::function<void(const SceneInfo&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(int index, std::string name, Builder builder);
    bool LoadScene(int index);
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const SceneInfo& activeScene() const { return active_; }
    bool loadPending() const { return pending_ >= 0; }

    int AddLoadedHandler(LoadedHandler handler);
    void RemoveLoadedHandler(int id);

    // Called by the engine at the end of a frame.
    void ApplyPendingLoad();

private:
    struct Entry { std::string name; Builder builder; };
    int IndexOf(const std::string& name) const;

    Engine& engine_;
    std::map<int, Entry> scenes_;
    SceneInfo active_;
    int pending_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> pendingOperations_;
    std::vector<std::pair<int, LoadedHandler>> loadedHandlers_;
    int nextHandlerId_ = 1;
};

}  // namespace engine
