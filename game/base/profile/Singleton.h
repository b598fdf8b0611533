#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

// Base of long-lived single-instance components. Instance finds the live instance, an
// existing object in the open scenes, or creates an object named after T. The first
// instance survives scene changes; a later one removes its object.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        auto& running = engine::Engine::Current();
        if (instance && running.IsAlive(static_cast<const engine::Component*>(instance))) return instance;
        instance = nullptr;
        for (engine::GameObject* object : running.Objects()) {
            if (!object->activeInHierarchy()) continue;
            if (T* found = object->GetComponent<T>()) {
                if (!instance) instance = found;
                return found;
            }
        }
        engine::GameObject* object = engine::GameObject::Create(TypeName());
        T* created = object->AddComponent<T>();
        if (!instance) instance = created;
        return instance;
    }

    // The live instance, or null; never creates one (for code that runs while objects are torn down).
    static T* Existing() { return instance; }

protected:
    void Awake() override { engine::KeepFirstInstance(static_cast<T*>(this), instance); }
    void OnDestroy() override { engine::ReleaseInstance(static_cast<T*>(this), instance); }

    static inline T* instance = nullptr;

private:
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                         std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(T).name());
    }
};
