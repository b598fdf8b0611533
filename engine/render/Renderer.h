#pragma once
#include <optional>

#include "engine/core/Image.h"
#include "engine/render/RenderList.h"

namespace engine {

// Draws the running scene once a frame. The GL renderer draws into the window; the null
// renderer of headless runs gathers the same list and draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Gathers the scene of the running engine and draws it at the screen's size.
    void RenderFrame();
    const RenderList& lastFrame() const { return list_; }

    // The pixels of the frame just drawn (rows from the top), where the renderer has any.
    virtual std::optional<Image> Capture() { return std::nullopt; }
    // Graphics errors seen so far.
    virtual int errorCount() const { return 0; }

protected:
    virtual void Draw(const RenderList& list) = 0;

private:
    RenderList list_;
};

}  // namespace engine
