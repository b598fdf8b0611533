#pragma once
#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

// Turns SDL's keyboard, mouse, touch and game-controller events into Input state.
class SdlInput {
public:
    // pixelsPerPoint: drawable pixels per window coordinate (above 1 on high-density screens).
    static void Handle(const SDL_Event& event, glm::vec2 pixelsPerPoint);
    // Closes every opened game controller.
    static void CloseControllers();
};

}  // namespace engine
