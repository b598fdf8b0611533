/*
 * Generates the primitive meshes as vertex and index lists. Flat shapes are put together from
 * AddQuad, while round ones describe a half outline of (radius, y) points with a normal for each
 * and let Revolve sweep it around the y axis. Vertices are shared only where the normal is the
 * same on both sides, so hard edges come from repeated points. The shapes are centred on the
 * origin, and each call returns a new mesh.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

// The corners go around the quad, with a at uv (0, 0) and c at (1, 1); the triangles are a, b, c
// and a, c, d. Indices are offset by the vertices already present, so quads can be added one after
// another. The revision is left alone: a caller that changes an uploaded mesh has to bump it.
void Mesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, normal, {0, 0}});
    vertices.push_back({b, normal, {1, 0}});
    vertices.push_back({c, normal, {1, 1}});
    vertices.push_back({d, normal, {0, 1}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Four vertices per face, 24 in all, because the three faces meeting at a corner need different
// normals there.
std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    glm::vec3 h = size * 0.5f;
    // Each face wound counter-clockwise seen from outside.
    mesh->AddQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    mesh->AddQuad({h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    mesh->AddQuad({h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    mesh->AddQuad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    mesh->AddQuad({-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    mesh->AddQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    return mesh;
}

namespace {
// A surface of revolution around y from a profile of (radius, y) points, bottom to top.
std::shared_ptr<Mesh> Revolve(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments,
                              const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const auto rings = static_cast<uint32_t>(profile.size());
    for (uint32_t r = 0; r < rings; ++r) {
        // One vertex more than there are segments: the last lies on the first but has u = 1, so
        // the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float angle = u * glm::two_pi<float>();
            float cs = std::cos(angle), sn = std::sin(angle);
            glm::vec3 p(profile[r].x * sn, profile[r].y, profile[r].x * cs);
            glm::vec3 n(normals[r].x * sn, normals[r].y, normals[r].x * cs);
            float len = glm::length(n);
            // A zero normal falls back to up instead of dividing by zero. v follows the index of
            // the profile point, not its height, and needs at least two points.
            mesh->vertices.push_back({p, len > 0 ? n / len : glm::vec3(0, 1, 0), {u, static_cast<float>(r) / static_cast<float>(rings - 1)}});
        }
    }
    // Each ring holds segments + 1 vertices, so with 24 segments the vertex above index 3 is index
    // 28.
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rings; ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // Where the profile rises, both triangles run counter-clockwise seen from outside; a
            // profile listed from top to bottom would turn them over.
            mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
        }
    }
    return mesh;
}
}  // namespace

// phi climbs from -90 to 90 degrees, pole to pole. The unit vector at phi serves both as normal
// and, times the radius, as position. The defaults give 17 rings of 25 vertices.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    std::vector<glm::vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        float phi = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        glm::vec2 n(std::cos(phi), std::sin(phi));
        profile.push_back(n * radius);
        normals.push_back(n);
    }
    return Revolve(profile, normals, segments, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5; a height below twice
    // the radius is clamped to 0, which leaves a sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec2> profile, normals;
    const int capRings = 8;
    for (int r = 0; r <= capRings; ++r) {
        float phi = -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(r) / capRings;
        glm::vec2 n(std::cos(phi), std::sin(phi));
        profile.push_back({n.x * radius, n.y * radius - half});
        normals.push_back(n);
    }
    // The upper cap starts with a second equator ring. The band Revolve lays between the two
    // equators is the straight wall, so neither ring can be dropped.
    for (int r = 0; r <= capRings; ++r) {
        float phi = glm::half_pi<float>() * static_cast<float>(r) / capRings;
        glm::vec2 n(std::cos(phi), std::sin(phi));
        profile.push_back({n.x * radius, n.y * radius + half});
        normals.push_back(n);
    }
    return Revolve(profile, normals, segments, "Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    float h = height * 0.5f;
    // The rim points appear twice, once with the cap's normal and once with the wall's, which
    // keeps the edges sharp. The bands between such twins have no area.
    std::vector<glm::vec2> profile{{0, -h}, {radius, -h}, {radius, -h}, {radius, h}, {radius, h}, {0, h}};
    std::vector<glm::vec2> normals{{0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}};
    return Revolve(profile, normals, segments, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Ring(float innerRadius, float outerRadius, int segments) {
    return Revolve({{innerRadius, 0}, {outerRadius, 0}}, {{0, 1}, {0, 1}}, segments, "Ring");
}

std::shared_ptr<Mesh> Mesh::Plane(const glm::vec2& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    glm::vec2 h = size * 0.5f;
    mesh->AddQuad({-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {0, 1, 0});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(const glm::vec2& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    glm::vec2 h = size * 0.5f;
    mesh->AddQuad({-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1});
    return mesh;
}

}  // namespace engine
