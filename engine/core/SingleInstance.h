#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

// The single-instance rule for long-lived managers: the first instance claims the slot and
// survives scene changes; a later copy removes its object. Use as the first line of Awake:
//     if (!engine::KeepFirstInstance(this, Instance)) return;
// and release the slot in OnDestroy with engine::ReleaseInstance(this, Instance).
template <class T>
bool KeepFirstInstance(T* self, T*& instance, bool surviveSceneChanges = true) {
    if (instance && instance != self && Engine::Current().IsAlive(static_cast<const Component*>(instance))) {
        Engine::Current().Destroy(&self->gameObject());
        return false;
    }
    instance = self;
    if (surviveSceneChanges) Engine::Current().DontDestroyOnLoad(&self->gameObject());
    return true;
}

template <class T>
void ReleaseInstance(T* self, T*& instance) {
    if (instance == self) instance = nullptr;
}

}  // namespace engine
