#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class AxisOptions { Both, Horizontal, Vertical };

// An on-screen stick: a press and drag over its area moves the handle inside the background
// and gives Horizontal and Vertical in -1..1, measured from the background's centre in units
// of its radius. Inside the dead zone both read 0; beyond the radius the direction keeps its
// length 1. The handle travels handleRange radii at most. Releasing recentres it.
// Subclasses change the pointer handling (a floating stick) and may call the base versions.
class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;  // report -1, 0 or 1 only
    bool snapY = false;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;

    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    // Centres the handle on the background.
    void Start() override;
    void OnDisable() override;
    virtual void HandleInput(float magnitude, glm::vec2 normalised);
    // The background anchored position that puts its centre under a screen point.
    glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screen) const;

    glm::vec2 input_{0.0f};

private:
    void Release();
};

}  // namespace engine::ui
