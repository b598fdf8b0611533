#pragma once
#include <glm/glm.hpp>

namespace engine::ui {

// What a widget learns about the pointer that pressed, dragged or released it.
struct PointerEventData {
    int pointerId = -1;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    glm::vec2 delta{0.0f};          // since the previous event of this pointer
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Pressed and released over the same widget.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
