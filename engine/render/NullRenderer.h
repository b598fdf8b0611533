#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// The renderer of headless runs: gathers the frame's list like any renderer, draws nothing.
class NullRenderer : public Renderer {
public:
    int framesDrawn() const { return frames_; }

protected:
    void Draw(const RenderList&) override { ++frames_; }

private:
    int frames_ = 0;
};

}  // namespace engine
