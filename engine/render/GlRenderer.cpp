/*
 * Draws a RenderList with OpenGL: for each camera the opaque meshes, blob shadows, transparent
 * meshes and on-top meshes, then one overlay across the whole screen. Meshes and textures are sent
 * to the GPU when a draw first needs them and again when their revision changes; the caches hold
 * weak references, and entries whose source is gone are dropped at the end of each frame. The
 * constructor builds the shader programs, and if that fails Draw and Capture do nothing. The GL
 * context must be current for construction, drawing, capture and destruction.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

namespace engine {
namespace {

// The header is joined in front of the body, so one shader body serves both desktop GL and GL ES.
// Returns 0 on failure, with the driver's message in log.
unsigned Compile(GLenum kind, const char* body, std::string& log) {
    const char* header = epoxy_is_desktop_gl() ? gl_shaders::kDesktopHeader : gl_shaders::kEsHeader;
    const char* sources[] = {header, body};
    unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    int status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
        log = text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void SetFloatAttribute(unsigned index, int components, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

// Asks the driver once per name and then answers from the map. A name the program does not use
// gives -1, which is cached too and which the glUniform calls ignore.
int GlRenderer::Program::operator[](const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    int location = glGetUniformLocation(id, name);
    uniforms.emplace(name, location);
    return location;
}

GlRenderer::GlRenderer() {
    if (const auto* text = glGetString(GL_VERSION)) version_ = reinterpret_cast<const char*>(text);
    // The chain stops at the first program that fails, so failure_ describes that one.
    ok_ = BuildProgram(lit_, gl_shaders::kLitVertex, gl_shaders::kLitFragment) &&
          BuildProgram(shadow_, gl_shaders::kShadowVertex, gl_shaders::kShadowFragment) &&
          BuildProgram(overlay_, gl_shaders::kOverlayVertex, gl_shaders::kOverlayFragment);
    if (!ok_) {
        Log::Error("renderer: " + failure_);
        return;
    }

    // One white texel, bound wherever a draw has no usable texture, so that the shaders have
    // something to sample.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Two triangles covering the square from -1 to 1; DrawShadows places and sizes them for each
    // shadow.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &shadowVao_);
    glGenBuffers(1, &shadowVbo_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    SetFloatAttribute(0, 2, 2 * sizeof(float), 0);

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindVertexArray(overlayVao_);
    // Each attribute remembers the buffer bound when it is set, so this bind must come first.
    // DrawOverlay can then refill the same buffer without describing the attributes again.
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    SetFloatAttribute(0, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, position));
    SetFloatAttribute(1, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, uv));
    SetFloatAttribute(2, 4, sizeof(OverlayVertex), offsetof(OverlayVertex, color));
    glBindVertexArray(0);
    CheckErrors("set-up");
}

GlRenderer::~GlRenderer() {
    for (auto& [key, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (shadowVao_) glDeleteVertexArrays(1, &shadowVao_);
    if (shadowVbo_) glDeleteBuffers(1, &shadowVbo_);
    if (overlayVao_) glDeleteVertexArrays(1, &overlayVao_);
    if (overlayVbo_) glDeleteBuffers(1, &overlayVbo_);
    // A program that failed to link still has its id and is released here as well.
    for (Program* p : {&lit_, &shadow_, &overlay_}) {
        if (p->id) glDeleteProgram(p->id);
    }
}

bool GlRenderer::BuildProgram(Program& program, const char* vertex, const char* fragment) {
    std::string log;
    unsigned vs = Compile(GL_VERTEX_SHADER, vertex, log);
    // Skipped when the vertex shader failed, so that its message stays in log.
    unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        failure_ = "shader does not compile: " + log;
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    // Still attached, the shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int status = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &status);
    if (!status) {
        char text[2048] = {};
        glGetProgramInfoLog(program.id, sizeof(text), nullptr, text);
        failure_ = std::string("shaders do not link: ") + text;
        return false;
    }
    return true;
}

GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    // The address alone is not enough as a key: a new mesh may be allocated where a freed one was.
    // Comparing the locked source catches that, and the revision catches edits to the same mesh.
    // Either way the existing GL objects are refilled, not replaced.
    if (gpu.source.lock() == mesh && gpu.revision == mesh->revision) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    gpu.source = mesh;
    gpu.revision = mesh->revision;
    gpu.count = static_cast<int>(mesh->indices.size());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is recorded in the vertex array, so it has to be made while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    SetFloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    SetFloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    SetFloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    // Unbound so that a later index buffer bind cannot alter this mesh.
    glBindVertexArray(0);
    return gpu;
}

unsigned GlRenderer::Upload(const std::shared_ptr<Texture>& texture) {
    const Image& image = texture->image();
    // glTexImage2D reads width * height * 4 bytes whatever the vector holds, so a 2 by 2 image
    // must have exactly 16. Other sizes get the white texture and no cache entry.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) return whiteTexture_;
    GpuTexture& gpu = textures_[texture.get()];
    if (gpu.source.lock() == texture && gpu.revision == texture->revision) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.source = texture;
    gpu.revision = texture->revision;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // The minifying filter below samples the smaller levels, so they are made anew after each
    // upload of the full image.
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return gpu.id;
}

void GlRenderer::Draw(const RenderList& list) {
    if (!ok_) return;
    // Kept for Capture, which reads back an area of this size.
    width_ = static_cast<int>(list.screenSize.x);
    height_ = static_cast<int>(list.screenSize.y);
    glViewport(0, 0, width_, height_);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // With no camera nothing else would clear the screen, and the overlay would be drawn over old
    // contents.
    if (list.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraView& camera : list.cameras) {
        // The depth mask applies to glClear as well; with it off, the depth clear would have no
        // effect.
        glDepthMask(GL_TRUE);
        if (camera.clearColor) {
            glClearColor(camera.backgroundColor.x, camera.backgroundColor.y, camera.backgroundColor.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Keeps the picture of the cameras before it but drops their depth, so this camera's
            // meshes are not hidden by theirs.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawMeshes(list, camera, MeshPass::Opaque);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawShadows(list, camera);
        // Set again because DrawShadows turns depth writes back on. Transparent meshes are still
        // hidden by opaque ones in front but leave no depth that would cut off each other.
        glDepthMask(GL_FALSE);
        DrawMeshes(list, camera, MeshPass::Transparent);
        // Blending stays on for this pass; without a depth test, later meshes in the list cover
        // earlier ones.
        glDisable(GL_DEPTH_TEST);
        DrawMeshes(list, camera, MeshPass::OnTop);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    DrawOverlay(list);
    ForgetReleased();
    CheckErrors("frame");
}

// Sets the values shared by the whole pass, picks the meshes belonging to it and draws them one by
// one. Depth and blend state are the caller's to set.
void GlRenderer::DrawMeshes(const RenderList& list, const CameraView& camera, MeshPass pass) {
    glUseProgram(lit_.id);
    glm::mat4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(lit_["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit_["uLightDirection"], 1, glm::value_ptr(list.lightDirection));
    glUniform3fv(lit_["uLightColor"], 1, glm::value_ptr(list.lightColor));
    glUniform3fv(lit_["uAmbient"], 1, glm::value_ptr(list.ambientLight));
    glUniform1i(lit_["uTexture"], 0);
    // Upload binds textures to the active unit, so unit 0 must be active to match the sampler.
    glActiveTexture(GL_TEXTURE0);

    std::vector<const MeshDraw*> draws;
    for (const MeshDraw& draw : list.meshes) {
        // onTop wins over transparent, so a mesh with both flags is drawn once, in the last pass.
        MeshPass own = draw.onTop ? MeshPass::OnTop : draw.transparent ? MeshPass::Transparent : MeshPass::Opaque;
        if (own == pass) draws.push_back(&draw);
    }
    if (pass == MeshPass::Transparent) {
        // Far ones first so nearer surfaces blend over them.
        auto distance = [&](const MeshDraw* d) { return glm::length(glm::vec3(d->model[3]) - camera.position); };
        // Distance is measured to the mesh's origin, the fourth column of its matrix: 2, 9 and 5
        // are drawn as 9, 5, 2. Equal distances keep their list order, so such meshes do not swap
        // places between frames.
        std::stable_sort(draws.begin(), draws.end(), [&](auto* a, auto* b) { return distance(a) > distance(b); });
    }
    for (const MeshDraw* draw : draws) {
        if (draw->mesh->indices.empty()) continue;
        GpuMesh& gpu = Upload(draw->mesh);
        const Material& material = *draw->material;
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
        // stretching x by 2 multiplies the normal's x by 0.5. Their length changes too.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw->model)));
        glUniformMatrix4fv(lit_["uModel"], 1, GL_FALSE, glm::value_ptr(draw->model));
        glUniformMatrix3fv(lit_["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(lit_["uColor"], 1, glm::value_ptr(material.color));
        glUniform2fv(lit_["uTextureOffset"], 1, glm::value_ptr(material.textureOffset));
        glUniform2fv(lit_["uTextureScale"], 1, glm::value_ptr(material.textureScale));
        glUniform1i(lit_["uUnlit"], material.unlit ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, material.texture ? Upload(material.texture) : whiteTexture_);
        // Bound after the Upload of the mesh, which leaves no vertex array bound when it sends new
        // data.
        glBindVertexArray(gpu.vao);
        // The null pointer means offset 0 in the index buffer that the vertex array recorded.
        glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawShadows(const RenderList& list, const CameraView& camera) {
    if (list.shadows.empty()) return;
    glUseProgram(shadow_.id);
    glm::mat4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(shadow_["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadow's depth towards the viewer. Together with the small lift
    // along y below, this keeps it from flickering against the ground it lies on.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(shadowVao_);
    for (const BlobShadow& shadow : list.shadows) {
        glm::vec3 center = shadow.center + glm::vec3(0, 0.005f, 0);
        glUniform3fv(shadow_["uCenter"], 1, glm::value_ptr(center));
        glUniform1f(shadow_["uRadius"], shadow.radius);
        glUniform1f(shadow_["uOpacity"], shadow.opacity);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Draw relies on this being on again only until it sets the mask for the transparent pass.
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawOverlay(const RenderList& list) {
    const auto& vertices = list.overlay.vertices();
    if (vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colour blends as usual, but alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the plain factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay_.id);
    glUniform2f(overlay_["uScreenSize"], list.screenSize.x, list.screenSize.y);
    glUniform1i(overlay_["uTexture"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // All vertices go up in one buffer; each command then draws its own range with its own
    // texture, in order, so later commands cover earlier ones.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    for (const auto& command : list.overlay.commands()) {
        glBindTexture(GL_TEXTURE_2D, command.texture ? Upload(command.texture) : whiteTexture_);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.firstVertex), static_cast<GLsizei>(command.vertexCount));
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Frees the GPU copies of meshes and textures that no longer have an owner. erase returns the next
// entry, so the iterator advances only when nothing was removed.
void GlRenderer::ForgetReleased() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::CheckErrors(const char* where) {
    // GL may hold several error flags and each call returns and clears one, hence the loop. An
    // error is reported at the next check, so it may stem from any GL call since the last one.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ++errors_;
        Log::Error("renderer: GL error " + std::to_string(error) + " during " + where);
    }
}

// Reads back the current framebuffer at the size of the last Draw; empty if set-up failed or that
// size is not positive.
std::optional<Image> GlRenderer::Capture() {
    if (!ok_ || width_ <= 0 || height_ <= 0) return std::nullopt;
    Image image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<size_t>(width_) * height_ * 4);
    std::vector<uint8_t> rows(image.pixels.size());
    // Rows are packed without padding, to match the stride used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    CheckErrors("capture");
    const size_t stride = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        // GL returns the bottom row first and the image wants the top one first: at height 3, row
        // 0 comes from row 2.
        std::copy_n(rows.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride, image.pixels.data() + y * stride);
    }
    // Blending leaves alpha below 255 in places; the captured picture is made fully opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

}  // namespace engine
