/*
 * Turns pointer events into handler calls on objects. A Down event raycasts once, finds a receiver
 * for each kind of handler and stores them as a Press under the pointer's id; Move and Up look
 * that press up, so they reach the same objects wherever the pointer has gone. Up also raycasts
 * again to decide on a click. Receivers are held as ObjectRef and checked again at each send,
 * since handlers may destroy or deactivate objects between events.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

template <class Handler>
Handler* LiveHandler(GameObject& object) {
    // The first live handler in component order takes the event; others of the same kind on that
    // object do not see it.
    for (auto& component : object.components()) {
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (handler && component->isActiveAndEnabled()) return handler;
    }
    return nullptr;
}

// The object itself or its nearest parent with a live handler of the kind.
template <class Handler>
GameObject* HandlerObject(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (LiveHandler<Handler>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

template <class Handler, class Call>
void Send(const ObjectRef& ref, Call call) {
    GameObject* target = ref.get();
    if (!target || !target->activeInHierarchy()) return;
    if (Handler* handler = LiveHandler<Handler>(*target)) call(*handler);
}

}  // namespace

GameObject* EventSystem::Raycast(glm::vec2 screen) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : Canvas::All()) {
        if (!canvas->gameObject().destroyed() && canvas->gameObject().activeInHierarchy() && canvas->isActiveAndEnabled()) {
            canvases.push_back(canvas);
        }
    }
    // The sort must be stable: canvases with equal sortingOrder keep the order of All(), so ties
    // resolve the same way each time.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    GameObject* hit = nullptr;
    // Later canvases and later graphics draw on top; the last hit drawn is the topmost.
    for (Canvas* canvas : canvases) {
        canvas->ForEachGraphic([&](Graphic& graphic, const RectGeometry& geometry) {
            if (graphic.raycastTarget && graphic.HitTest(screen, geometry)) hit = &graphic.gameObject();
        });
    }
    return hit;
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& event : events) Process(event);
}

void EventSystem::Process(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down: {
            GameObject* hit = Raycast(event.position);
            Press press;
            press.data.pointerId = event.pointerId;
            press.data.position = press.data.pressPosition = event.position;
            // Each kind is searched for separately, so one press can send its click to a button
            // and its drags to a parent of that button.
            press.down = ObjectRef(HandlerObject<IPointerDownHandler>(hit));
            press.drag = ObjectRef(HandlerObject<IDragHandler>(hit));
            press.up = ObjectRef(HandlerObject<IPointerUpHandler>(hit));
            press.click = ObjectRef(HandlerObject<IPointerClickHandler>(hit));
            // Stored before the handler runs, because the handler is given the stored data. A
            // second Down with the same id replaces the earlier press without sending it an Up.
            presses_[event.pointerId] = press;
            Send<IPointerDownHandler>(press.down, [&](auto& h) { h.OnPointerDown(presses_[event.pointerId].data); });
            break;
        }
        case PointerPhase::Move: {
            auto it = presses_.find(event.pointerId);
            if (it == presses_.end()) return;
            Press& press = it->second;
            // Must be taken before position is overwritten: from (100, 100) to (110, 100) gives
            // (10, 0).
            press.data.delta = event.position - press.data.position;
            press.data.position = event.position;
            // The handler works on a copy, so what it changes does not carry over into the next
            // event.
            PointerEventData data = press.data;
            Send<IDragHandler>(press.drag, [&](auto& h) { h.OnDrag(data); });
            break;
        }
        case PointerPhase::Up: {
            auto it = presses_.find(event.pointerId);
            if (it == presses_.end()) return;
            Press press = it->second;
            // Removed before any handler is called, so the press is already over if a handler
            // clears or feeds the event system.
            presses_.erase(it);
            press.data.delta = event.position - press.data.position;
            press.data.position = event.position;
            Send<IPointerUpHandler>(press.up, [&](auto& h) { h.OnPointerUp(press.data); });
            // The receivers are compared, not the graphics hit, so releasing over another child of
            // the same button still clicks. This runs after OnPointerUp and therefore sees any
            // change that handler made.
            if (press.click.refersTo(HandlerObject<IPointerClickHandler>(Raycast(event.position)))) {
                Send<IPointerClickHandler>(press.click, [&](auto& h) { h.OnPointerClick(press.data); });
            }
            break;
        }
    }
}

}  // namespace engine::ui
