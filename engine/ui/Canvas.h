#pragma once
#include <vector>
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/OverlaySource.h"
#include "engine/ui/RectGeometry.h"

namespace engine::ui {

class Graphic;

// The root of a user interface drawn over the 3D view. Laid out at a reference resolution
// and scaled to the screen. By default the scale follows the screen's shorter side against the
// reference's shorter side, so the canvas is always as tall as the reference in landscape and
// its width follows the window's shape (1440 units at 4:3, 2520 at 21:9): layouts anchor to
// the edges and keep their middle part within the narrowest width they support.
// MatchWidthOrHeight blends the width and height ratios instead (0 = width only, 1 = height only).
class Canvas : public Component, public OverlaySource {
public:
    enum class ScaleMode { ShorterSide, MatchWidthOrHeight };

    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    ScaleMode scaleMode = ScaleMode::ShorterSide;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    Canvas();
    ~Canvas() override;

    // The object's first canvas, as GetComponent<Canvas>() would find it, without looking at
    // every component: layout asks this of every ancestor of a widget.
    static Canvas* Of(const GameObject& object);
    // Every canvas in the order of their objects and components.
    static std::vector<Canvas*> All();

    float ScaleFactor(glm::vec2 screen) const;
    // The canvas's own size in its units on that screen.
    glm::vec2 Size(glm::vec2 screen) const { return screen / ScaleFactor(screen); }
    RectGeometry RootGeometry(glm::vec2 screen) const;
    static RectGeometry ScreenGeometry(glm::vec2 screen, float scale);

    // Visits the canvas's visible graphics in drawing order (back to front).
    void ForEachGraphic(const std::function<void(Graphic&, const RectGeometry&)>& visit) const;

    int overlayOrder() const override { return sortingOrder; }
    void BuildOverlay(OverlayBatch& batch, glm::vec2 screen) override;

protected:
    void Awake() override;
};

}  // namespace engine::ui
