#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

// A reference to a component that an answer arriving later may use: get() is null once the
// component is gone, even if another component now stands at its address.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* component)
        : component_(component), id_(component ? static_cast<const Component*>(component)->instanceId() : 0) {}

    T* get() const {
        if (!component_ || !Engine::Exists()) return nullptr;
        return Engine::Current().IsAlive(static_cast<const Component*>(component_), id_) ? component_ : nullptr;
    }

private:
    T* component_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
