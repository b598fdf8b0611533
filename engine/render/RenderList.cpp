/*
 * Turns the live scene into the flat list a renderer draws. One pass over the active objects and
 * their enabled components sorts out cameras, the light, meshes with their shadows, and overlay
 * sources. Cameras and overlays are put in order afterwards, and only then do the overlay sources
 * fill the batch. The earlier contents are cleared first, so nothing carries over from the last
 * frame.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlaySource.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderList::Collect(glm::vec2 screen) {
    screenSize = screen;
    cameras.clear();
    meshes.clear();
    shadows.clear();
    overlay.Clear();
    const RenderSettings& settings = RenderSettings::Current();
    ambientLight = settings.ambientLight;
    // Light used when the scene has no enabled Light.
    lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    lightColor = glm::vec3(1.0f);
    // Without an engine the list stays empty but has valid light and screen values.
    if (!Engine::Exists()) return;

    std::vector<Camera*> sceneCameras;
    std::vector<std::pair<OverlaySource*, size_t>> overlays;
    bool lightFound = false;
    for (GameObject* object : Engine::Current().Objects()) {
        if (!object->activeInHierarchy()) continue;
        for (auto& component : object->components()) {
            if (!component->enabled()) continue;
            if (auto* camera = dynamic_cast<Camera*>(component.get())) {
                sceneCameras.push_back(camera);
            } else if (auto* light = dynamic_cast<Light*>(component.get())) {
                // The first enabled light in object order wins; later ones are ignored.
                if (lightFound) continue;
                lightFound = true;
                lightDirection = glm::normalize(light->transform().forward());
                lightColor = light->color * light->intensity;
            } else if (auto* renderer = dynamic_cast<MeshRenderer*>(component.get())) {
                auto material = renderer->material();
                if (!renderer->mesh || !material) continue;
                glm::mat4 model = renderer->transform().localToWorldMatrix();
                // Transparency is decided by the material's alpha alone; a texture with
                // see-through pixels does not set it.
                meshes.push_back({renderer->mesh, material, model, material->color.w < 0.999f, renderer->drawOnTop});
                if (renderer->castsBlobShadow) {
                    glm::vec3 p = renderer->transform().position();
                    float height = std::max(0.0f, p.y - settings.groundHeight);
                    // Shadows fade with height: 2 units up gives 0.75, and from 5.2 units on the
                    // factor stays at 0.35.
                    float fade = std::clamp(1.0f - height / 8.0f, 0.35f, 1.0f);
                    shadows.push_back({{p.x, settings.groundHeight, p.z}, renderer->blobShadowRadius, settings.shadowOpacity * fade});
                }
            } else if (auto* source = dynamic_cast<OverlaySource*>(component.get())) {
                overlays.emplace_back(source, overlays.size());
            }
        }
    }

    // A stable sort keeps cameras of equal depth in scene order, so the picture does not depend on
    // the sort's whims.
    std::stable_sort(sceneCameras.begin(), sceneCameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Clamping the height avoids a division by zero when the screen has none.
    float aspect = screen.x / std::max(1.0f, screen.y);
    for (Camera* camera : sceneCameras) {
        cameras.push_back({camera->ViewMatrix(), camera->ProjectionMatrix(aspect), camera->transform().position(),
                           camera->backgroundColor, camera->clearColor});
    }

    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const auto& a, const auto& b) { return a.first->overlayOrder() < b.first->overlayOrder(); });
    // Sources append to the same batch, so a higher order lands on top.
    for (auto& [source, index] : overlays) source->BuildOverlay(overlay, screen);
}

}  // namespace engine
