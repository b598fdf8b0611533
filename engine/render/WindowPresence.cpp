/*
 * Stores focus and minimised state separately and, after each update, tells the engine, if one
 * exists, whether to pause.
 */
#include "engine/render/WindowPresence.h"

#include "engine/core/Engine.h"

namespace engine {

void WindowPresence::SetFocused(bool focused) {
    focused_ = focused;
    Tell();
}

void WindowPresence::SetMinimised(bool minimised) {
    minimised_ = minimised;
    Tell();
}

void WindowPresence::Tell() const {
    if (Engine::Exists()) Engine::Current().SetApplicationPaused(paused());
}

}  // namespace engine
