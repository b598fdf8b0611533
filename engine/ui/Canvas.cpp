/*
 * Keeps a registry of the living canvases and draws each one by walking its object tree, working
 * out geometry on the way down. The constructor and destructor maintain the registry that Of and
 * All search. ForEachGraphic turns the screen size into a root geometry and hands it to Visit, and
 * BuildOverlay uses that walk to let the graphics fill the batch.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace engine::ui {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Visit(const Transform& transform, const RectGeometry& geometry,
           const std::function<void(Graphic&, const RectGeometry&)>& visit) {
    // An object's own graphics are visited before its children's, so children draw over their
    // parent and later siblings over earlier ones.
    for (auto& component : transform.gameObject().components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled()) visit(*graphic, geometry);
    }
    for (Transform* child : transform.children()) {
        GameObject& object = child->gameObject();
        // A canvas further down draws its own part.
        if (!object.activeSelf() || Canvas::Of(object)) continue;
        Visit(*child, RectTransform::ChildGeometry(geometry, *child), visit);
    }
}

}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

Canvas* Canvas::Of(const GameObject& object) {
    Canvas* first = nullptr;
    for (Canvas* canvas : Registry()) {
        // When an object has several canvases the lowest instance id wins, whatever order the
        // registry holds them in.
        if (&canvas->gameObject() == &object && (!first || canvas->instanceId() < first->instanceId())) first = canvas;
    }
    return first;
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> all = Registry();
    std::sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
        uint64_t ao = a->gameObject().id(), bo = b->gameObject().id();
        return ao != bo ? ao < bo : a->instanceId() < b->instanceId();
    });
    return all;
}

void Canvas::Awake() { UiRuntime::Ensure(); }

float Canvas::ScaleFactor(glm::vec2 screen) const {
    if (scaleMode == ScaleMode::ShorterSide) {
        float reference = std::min(referenceResolution.x, referenceResolution.y);
        return std::min(screen.x, screen.y) / reference;
    }
    // Blending the logarithms weighs doubling and halving alike: 3840x1080 against 1920x1080 gives
    // w = 1 and h = 0, so a match of 0.5 scales by 2^0.5, about 1.41.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

RectGeometry Canvas::ScreenGeometry(glm::vec2 screen, float scale) {
    RectGeometry g;
    g.size = screen / scale;
    g.pivot = {0.5f, 0.5f};
    // The third column moves the local origin, which is the centred pivot, to the middle of the
    // screen: at 1920x1080, (0, 0) lands on (960, 540).
    g.toScreen = glm::mat3(glm::vec3(scale, 0, 0), glm::vec3(0, scale, 0), glm::vec3(screen * 0.5f, 1.0f));
    return g;
}

RectGeometry Canvas::RootGeometry(glm::vec2 screen) const { return ScreenGeometry(screen, ScaleFactor(screen)); }

void Canvas::ForEachGraphic(const std::function<void(Graphic&, const RectGeometry&)>& visit) const {
    if (!gameObject().activeInHierarchy()) return;
    Visit(transform(), RootGeometry(Screen::size()), visit);
}

void Canvas::BuildOverlay(OverlayBatch& batch, glm::vec2 screen) {
    ForEachGraphic([&](Graphic& graphic, const RectGeometry& geometry) { graphic.Populate(batch, geometry); });
}

}  // namespace engine::ui
