#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

// A bone's pose relative to its rest pose: an offset added to the rest position and a
// rotation applied after the rest rotation.
struct BoneDelta {
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Key frames for bones, found by name under the animated object. Read from JSON:
// {"name": "Idle", "length": 1.0, "loop": true,
//  "bones": {"Spine": {"rotation": [[time, x, y, z], ...], "position": [[time, x, y, z], ...]}}}
// Rotations are Euler angles in degrees, positions offsets from the rest pose; both relative
// to the bone's rest pose and interpolated linearly between keys.
class AnimationClip {
public:
    struct Vector3Key {
        float time;
        glm::vec3 value;
    };
    struct RotationKey {
        float time;
        glm::quat value;
    };
    // What a spherical blend from one rotation key to the next needs that does not depend on
    // the blend: worked out once when the clip is read.
    struct RotationSpan {
        glm::quat to;           // the next key, negated if that is the shorter way round
        float angle = 0.0f;
        float sinAngle = 0.0f;
        bool linear = false;    // keys so close that a linear blend is used
    };
    struct Track {
        std::string bone;
        std::vector<Vector3Key> position;
        std::vector<RotationKey> rotation;
        std::vector<RotationSpan> spans;  // one per pair of neighbouring rotation keys
        mutable size_t positionHint = 0, rotationHint = 0;  // where the last sample fell
    };

    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Track> tracks;

    // Throws std::runtime_error naming what is wrong.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& data);
    static std::shared_ptr<AnimationClip> FromFile(const std::filesystem::path& file);

    // The pose of track i at a time in seconds, clamped to the clip.
    BoneDelta Sample(size_t track, float seconds) const;
};

}  // namespace engine
