/*
 * Collects the scene at the current screen size into the kept list, then passes it to the
 * subclass's Draw.
 */
#include "engine/render/Renderer.h"

#include "engine/input/Screen.h"

namespace engine {

void Renderer::RenderFrame() {
    list_.Collect(Screen::size());
    Draw(list_);
}

}  // namespace engine
