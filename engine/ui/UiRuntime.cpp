/*
 * Ties the user interface to the engine's frame loop. The first Ensure call creates a persistent
 * host object and registers two phase handlers and a scene-loaded handler on it; later calls
 * return the same component through the file-level pointer.
 */
#include "engine/ui/UiRuntime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine::ui {
namespace {
UiRuntime* current = nullptr;
}

UiRuntime::~UiRuntime() {
    // Lets a later Ensure build a new runtime instead of returning a destroyed one.
    if (current == this) current = nullptr;
    // The handlers hold a raw pointer to this component, so they must be removed before it goes.
    if (Engine::Exists()) {
        Engine::Current().RemovePhaseHandler(inputHandler_);
        Engine::Current().RemovePhaseHandler(tweenHandler_);
        Engine::Current().scenes().RemoveLoadedHandler(sceneHandler_);
    }
}

UiRuntime& UiRuntime::Ensure() {
    if (current) return *current;
    Engine& engine = Engine::Current();
    GameObject* host = engine.CreateObject("[UI]");
    engine.DontDestroyOnLoad(host);
    UiRuntime* runtime = host->AddComponent<UiRuntime>();
    current = runtime;
    runtime->inputHandler_ = engine.AddPhaseHandler(FramePhase::Input, [runtime] {
        runtime->events_.Process(Input::TakePointerEvents());
    });
    runtime->tweenHandler_ = engine.AddPhaseHandler(FramePhase::Tweens, [runtime] {
        runtime->tweens_.Step(Time::deltaTime(), Time::unscaledDeltaTime());
    });
    // A press of the old scene's widgets ends with them.
    runtime->sceneHandler_ = engine.scenes().AddLoadedHandler([runtime](const SceneInfo&) { runtime->events_.Clear(); });
    return *runtime;
}

}  // namespace engine::ui
