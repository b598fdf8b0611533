#pragma once
#include <glm/glm.hpp>

namespace engine {

enum class PointerPhase { Down, Move, Up };

// One change of a pointer: a mouse button or a finger. Positions are screen pixels with
// the origin at the bottom left, y up.
struct PointerEvent {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f};
};

}  // namespace engine
