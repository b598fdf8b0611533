#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

// OpenGL 3.3 core renderer (the calls and shaders keep to what OpenGL ES 3.0 has):
// lit meshes under one directional light, blob shadows on the ground, then the overlay.
// Needs a current GL context when created and for every call.
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False (with the reason) when the shaders would not build.
    bool ok() const { return ok_; }
    const std::string& failure() const { return failure_; }
    // The driver's version text, e.g. "4.5 (Core Profile) Mesa 22.3.6" or "OpenGL ES 3.2 Mesa 22.3.6".
    const std::string& version() const { return version_; }

    std::optional<Image> Capture() override;
    int errorCount() const override { return errors_; }

protected:
    void Draw(const RenderList& list) override;

private:
    struct GpuMesh { std::weak_ptr<Mesh> source; uint64_t revision = 0; unsigned vao = 0, vbo = 0, ibo = 0; int count = 0; };
    struct GpuTexture { std::weak_ptr<Texture> source; uint64_t revision = 0; unsigned id = 0; };
    struct Program { unsigned id = 0; std::unordered_map<std::string, int> uniforms; int operator[](const char* name); };

    bool BuildProgram(Program& program, const char* vertex, const char* fragment);
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    unsigned Upload(const std::shared_ptr<Texture>& texture);
    enum class MeshPass { Opaque, Transparent, OnTop };
    void DrawMeshes(const RenderList& list, const CameraView& camera, MeshPass pass);
    void DrawShadows(const RenderList& list, const CameraView& camera);
    void DrawOverlay(const RenderList& list);
    void ForgetReleased();
    void CheckErrors(const char* where);

    bool ok_ = false;
    std::string failure_;
    std::string version_;
    int errors_ = 0;
    Program lit_, shadow_, overlay_;
    unsigned whiteTexture_ = 0;
    unsigned shadowVao_ = 0, shadowVbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    int width_ = 0, height_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
};

}  // namespace engine
