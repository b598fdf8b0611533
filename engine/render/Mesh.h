#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangle geometry in the object's local space. Renderers upload it on first use.
class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // Bumped whenever vertices or indices change, so a renderer knows to upload again.
    uint64_t revision = 1;

    // Primitives centred on the origin.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along the y axis; height includes the two caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // A flat ring in the xz plane, facing up; an inner radius of 0 makes a disc.
    static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments = 32);
    // In the xz plane, facing up.
    static std::shared_ptr<Mesh> Plane(const glm::vec2& size = glm::vec2(1.0f));
    // In the xy plane, facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(const glm::vec2& size = glm::vec2(1.0f));

    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal);
};

}  // namespace engine
