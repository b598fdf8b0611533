#pragma once
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// A reference to an object that may be destroyed before it is used again (a panel of a scene
// that has been unloaded, say): get() is null once the object is gone, even if a new object
// now stands at its address.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* object) : object_(object), id_(object ? object->id() : 0) {}  // NOLINT: converts like a pointer

    GameObject* get() const {
        if (!object_ || !Engine::Exists()) return nullptr;
        return Engine::Current().IsAlive(object_) && object_->id() == id_ ? object_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    GameObject* object_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
