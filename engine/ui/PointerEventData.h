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

}  // namespace engine::ui
