/*
 * Keeps one process-wide drawable size, 1920 by 1080 until SetSize is called, and raises each
 * stored side to at least 1.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int screenWidth = 1920;
int screenHeight = 1080;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
glm::vec2 Screen::size() { return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}; }

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

}  // namespace engine
