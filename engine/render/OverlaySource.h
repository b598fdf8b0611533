#pragma once
#include <glm/glm.hpp>

#include "engine/render/OverlayBatch.h"

namespace engine {

// Something that draws over the 3D view (a canvas). Lower orders draw first.
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    virtual int overlayOrder() const = 0;
    virtual void BuildOverlay(OverlayBatch& batch, glm::vec2 screenSize) = 0;
};

}  // namespace engine
