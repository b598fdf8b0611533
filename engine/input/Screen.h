#pragma once
#include <glm/glm.hpp>

namespace engine {

// The size of the drawable area in pixels. The window keeps it current; headless runs
// keep the default full-HD landscape size.
class Screen {
public:
    static int width();
    static int height();
    static glm::vec2 size();
    static void SetSize(int width, int height);
};

}  // namespace engine
