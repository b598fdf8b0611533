#pragma once
#include <map>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Sends pointer events to the topmost widget under the pointer: the last drawn raycast
// target of the highest canvas, handled by it or the nearest parent that takes the event.
// A press, its drags and its release go to the widgets that took the press; a click only
// when the pointer is released over the widget it pressed.
class EventSystem {
public:
    void Process(const std::vector<PointerEvent>& events);
    void Process(const PointerEvent& event);
    // The topmost raycast target at a screen point, or null.
    static GameObject* Raycast(glm::vec2 screen);
    // Forgets every press (a scene change, a reset).
    void Clear() { presses_.clear(); }

private:
    struct Press {
        PointerEventData data;
        ObjectRef down;
        ObjectRef drag;
        ObjectRef up;
        ObjectRef click;
    };
    std::map<int, Press> presses_;
};

}  // namespace engine::ui
