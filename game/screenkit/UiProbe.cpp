/*
 * Finds live objects by name in the engine's object list and reads them or taps them. Press asks
 * PressPoint for a spot, and PressPoint accepts one only if a raycast there lands on the button,
 * so a covered button gets no input. ShownButtons and ShownSticks walk the same list and turn
 * rects into screen boxes with BoundsOf. Nothing is cached, so a result describes the moment of
 * the call.
 */
#include "game/screenkit/UiProbe.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

engine::GameObject* UiProbe::Find(std::string_view name) {
    for (engine::GameObject* object : engine::Engine::Current().Objects()) {
        // Hidden objects of the same name are passed over; among several shown ones the first in
        // the engine's order wins.
        if (object->activeInHierarchy() && !object->destroyed() && object->name() == name) return object;
    }
    return nullptr;
}

std::optional<glm::vec2> UiProbe::PressPoint(std::string_view name) {
    engine::GameObject* object = Find(name);
    return object ? PressPoint(*object) : std::nullopt;
}

std::optional<glm::vec2> UiProbe::PressPoint(engine::GameObject& button) {
    engine::GameObject* object = &button;
    if (!object->activeInHierarchy() || object->destroyed()) return std::nullopt;
    auto* pressable = object->GetComponent<engine::ui::Button>();
    if (!pressable || !pressable->IsInteractable()) return std::nullopt;
    engine::ui::RectGeometry geometry = engine::ui::RectTransform::GeometryOf(object->transform());
    glm::vec2 middle = geometry.ToScreen(geometry.center());
    // The topmost widget there must be the button or a part of it.
    engine::GameObject* hit = engine::ui::EventSystem::Raycast(middle);
    // Climbs from the hit widget through its parents, so a hit on the button's own label still
    // counts. An unrelated widget runs out of parents and gives nothing.
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (&t->gameObject() == object) return middle;
    }
    return std::nullopt;
}

bool UiProbe::Press(engine::Engine& engine, std::string_view name) {
    std::optional<glm::vec2> middle = PressPoint(name);
    if (!middle) return false;
    constexpr int kFinger = 9;
    // Press and release share one finger and one point, and each gets its own frame so that the UI
    // sees them as separate steps. The point is not worked out again if the button moves in
    // between.
    engine::Input::InjectPointerDown(kFinger, *middle);
    engine.Frame(1.0 / 60.0);
    engine::Input::InjectPointerUp(kFinger, *middle);
    engine.Frame(1.0 / 60.0);
    return true;
}

std::optional<std::string> UiProbe::Label(std::string_view name) {
    engine::GameObject* object = Find(name);
    if (!object) return std::nullopt;
    // The object's own text goes before any text inside it. An object without either gives the
    // same empty result as a missing one.
    if (auto* text = object->GetComponent<engine::ui::Text>()) return text->text;
    if (auto* text = object->GetComponentInChildren<engine::ui::Text>()) return text->text;
    return std::nullopt;
}

namespace {

UiProbe::ScreenRect BoundsOf(const engine::GameObject& object, const engine::Transform& rect) {
    engine::ui::RectGeometry g = engine::ui::RectTransform::GeometryOf(rect);
    glm::vec2 lo = g.min(), hi = g.max();
    // Starts inside out, so the first corner sets both ends.
    UiProbe::ScreenRect bounds{object.name(), glm::vec2(1e30f), glm::vec2(-1e30f)};
    // All four corners are needed once a rect is turned. A square from (-1, -1) to (1, 1) turned
    // by 45 degrees puts lo and hi both at x 0, and only the other two corners give the box its
    // width.
    for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
        glm::vec2 at = g.ToScreen(corner);
        bounds.min = glm::min(bounds.min, at);
        bounds.max = glm::max(bounds.max, at);
    }
    return bounds;
}

bool Shown(const engine::GameObject& object) { return object.activeInHierarchy() && !object.destroyed(); }

}  // namespace

std::vector<UiProbe::ScreenRect> UiProbe::ShownButtons() {
    std::vector<ScreenRect> shown;
    for (engine::GameObject* object : engine::Engine::Current().Objects()) {
        auto* button = object->GetComponent<engine::ui::Button>();
        if (button && button->enabled() && Shown(*object)) shown.push_back(BoundsOf(*object, object->transform()));
    }
    return shown;
}

std::vector<UiProbe::ScreenRect> UiProbe::ShownSticks() {
    std::vector<ScreenRect> shown;
    for (engine::GameObject* object : engine::Engine::Current().Objects()) {
        auto* stick = object->GetComponent<engine::ui::Joystick>();
        if (!stick || !stick->enabled() || !Shown(*object) || !stick->background) continue;
        // The background can be hidden on its own while the stick's object is active.
        if (!Shown(stick->background->gameObject())) continue;
        shown.push_back(BoundsOf(*object, stick->background->transform()));
    }
    return shown;
}
