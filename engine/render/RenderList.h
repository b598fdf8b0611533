#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayBatch.h"

namespace engine {

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearColor = true;
};

struct MeshDraw {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    glm::mat4 model{1.0f};
    bool transparent = false;
    bool onTop = false;
};

struct BlobShadow {
    glm::vec3 center{0.0f};  // on the ground
    float radius = 0.3f;
    float opacity = 0.45f;
};

// Everything one frame draws, gathered from the running scene.
struct RenderList {
    glm::vec2 screenSize{1920.0f, 1080.0f};
    std::vector<CameraView> cameras;  // in drawing order
    glm::vec3 lightDirection{0.3f, -1.0f, 0.4f};  // where the light travels, normalised
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambientLight{0.4f};
    std::vector<MeshDraw> meshes;
    std::vector<BlobShadow> shadows;
    OverlayBatch overlay;

    // Clears the list and gathers the scene of the running engine.
    void Collect(glm::vec2 screen);
};

}  // namespace engine
