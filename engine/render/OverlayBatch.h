#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct OverlayVertex {
    glm::vec2 position;  // screen pixels, origin bottom left
    glm::vec2 uv;        // texture rows from the top, as images store them
    glm::vec4 color;
};

// Flat triangles drawn over the 3D view in order: the user interface.
class OverlayBatch {
public:
    struct Command {
        std::shared_ptr<Texture> texture;  // null: plain colour
        size_t firstVertex = 0;
        size_t vertexCount = 0;
    };

    void AddTriangle(const std::shared_ptr<Texture>& texture, const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c);
    // Corners in the order bottom left, bottom right, top right, top left.
    void AddQuad(const std::shared_ptr<Texture>& texture, const OverlayVertex (&corners)[4]);
    void Clear();

    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    const std::vector<Command>& commands() const { return commands_; }

private:
    void Begin(const std::shared_ptr<Texture>& texture, size_t vertices);
    std::vector<OverlayVertex> vertices_;
    std::vector<Command> commands_;
};

}  // namespace engine
