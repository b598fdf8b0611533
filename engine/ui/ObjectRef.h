#pragma once
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

// A reference to an object that may be destroyed meanwhile. It never hands out a later
// object that happens to live at the same address.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(GameObject* object) : object_(object), id_(object ? object->id() : 0) {}

    GameObject* get() const {
        if (!object_ || !Engine::Exists() || !Engine::Current().IsAlive(object_) || object_->id() != id_) return nullptr;
        return object_;
    }
    bool refersTo(const GameObject* object) const { return object && object == object_ && object->id() == id_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    GameObject* object_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine::ui
