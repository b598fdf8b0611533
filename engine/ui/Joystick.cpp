/*
 * Turns a pointer position into a stick vector and moves the handle to match. OnPointerDown goes
 * straight to OnDrag, so a press already deflects the stick; OnDrag stores the raw vector, lets
 * HandleInput limit it and then places the handle. Release, called on pointer up and on disable,
 * returns both to zero.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

namespace engine::ui {
namespace {
float Snap(float v) { return v == 0.0f ? 0.0f : v > 0.0f ? 1.0f : -1.0f; }
}  // namespace

float Joystick::Horizontal() const { return snapX ? Snap(input_.x) : input_.x; }
float Joystick::Vertical() const { return snapY ? Snap(input_.y) : input_.y; }

void Joystick::Start() {
    if (!handle) return;
    // With anchors and pivot centred, an anchored position of zero means the middle of the
    // handle's parent.
    handle->anchorMin = handle->anchorMax = handle->pivot = glm::vec2(0.5f);
    handle->SetAnchoredPosition({0, 0});
}

// A disabled component is sent no pointer up, so without this the last input would remain.
void Joystick::OnDisable() { Release(); }

void Joystick::OnPointerDown(PointerEventData& eventData) { OnDrag(eventData); }

void Joystick::OnDrag(PointerEventData& eventData) {
    if (!background) return;
    RectGeometry g = background->geometry();
    glm::vec2 radius = g.size * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    // With a radius of 100, a pointer 50 units right of the centre gives x = 0.5.
    glm::vec2 input = (g.ToLocal(eventData.position) - g.center()) / radius;
    // The unused axis is dropped before the length is taken, so movement along it counts neither
    // towards the dead zone nor the limit.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
    float magnitude = glm::length(input);
    // Set before HandleInput, which leaves lengths between the dead zone and 1 as they are.
    input_ = input;
    HandleInput(magnitude, magnitude > 0.0f ? input / magnitude : glm::vec2(0.0f));
    if (handle) handle->SetAnchoredPosition(input_ * radius * handleRange);
}

void Joystick::HandleInput(float magnitude, glm::vec2 normalised) {
    if (magnitude <= deadZone) input_ = glm::vec2(0.0f);
    else if (magnitude > 1.0f) input_ = normalised;
}

void Joystick::OnPointerUp(PointerEventData&) { Release(); }

void Joystick::Release() {
    input_ = glm::vec2(0.0f);
    if (handle) handle->SetAnchoredPosition({0, 0});
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(glm::vec2 screen) const {
    if (!background) return glm::vec2(0.0f);
    RectGeometry g = background->geometry();
    // Shift by the pivot's distance from the centre so the centre lands on the point.
    return background->AnchoredPositionForScreenPoint(screen) - g.center();
}

}  // namespace engine::ui
