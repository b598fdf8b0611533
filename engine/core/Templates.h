#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A builder that fills a fresh root object with components and children.
struct Template {
    std::string path;
    std::function<void(GameObject& root)> build;
};

// Templates registered by resource path ("MultiplayerCharacters/TeamA/male_1").
class Templates {
public:
    static void Register(const std::string& path, std::function<void(GameObject& root)> build);
    static const Template* Find(const std::string& path);
    static bool Has(const std::string& path) { return Find(path) != nullptr; }
    static std::vector<std::string> Paths();
    static void Clear();
};

// Builds a template's hierarchy; Awake and OnEnable run once the whole hierarchy exists.
GameObject* Instantiate(const Template& tpl, const glm::vec3& position = glm::vec3(0.0f),
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
// Returns nullptr (and logs) for a path that names no template.
GameObject* Instantiate(const std::string& path, const glm::vec3& position = glm::vec3(0.0f),
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);

}  // namespace engine
