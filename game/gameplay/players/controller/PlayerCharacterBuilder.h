#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "game/base/vocabulary/TeamType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class AimPrecision;
class PlayerAnimation;
class PlayerController;

// Puts together a match character: the procedural model with its animator, a kinematic body
// with a body capsule, the controller, animation driver and appearance, the reticle, and the
// serve point, shot window, feet volume, camera target and marker the controller uses.
// The character faces its object's +z.
class PlayerCharacterBuilder {
public:
    struct Settings {
        std::string characterShortCode = "male_1";
        // The team the reticle aims for (Team B's mirrors the stick).
        TeamType team = TeamType::Team_A;
        std::string name;  // "Player_<code>" when empty
        int shotForce = 10;
        bool autoMoveTowardsBall = false;
        float bodyRadius = 0.3f;
        float bodyHeight = 1.7f;
        glm::vec3 shotWindowSize{2.6f, 2.6f, 2.2f};
        glm::vec3 shotWindowCentre{0.0f, 1.0f, 0.4f};
        // 0: the window stays open until the ball comes.
        float shotWindowSeconds = 0.0f;
        float swingRecoverySeconds = 0.0f;
        glm::vec3 feetSize{0.4f, 0.2f, 0.4f};
        float feetLift = 0.1f;
        glm::vec3 servePoint{0.35f, 1.0f, 0.5f};
        glm::vec3 cameraTargetPoint{0.0f, 1.5f, 0.0f};
        // Where the reticle starts relative to the character; its height and its distance
        // along the court become the reticle's resting point.
        glm::vec3 reticleOffset{0.0f, 0.02f, 10.0f};
        float reticleSpeed = 0.25f;
        float reticleMaxX = 2.5f;
        float reticleMaxZ = 2.5f;
        // The components the character is made of; a networked character adds its own
        // variants here. Empty: the plain classes.
        std::function<PlayerController*(engine::GameObject&)> addController;
        std::function<PlayerAnimation*(engine::GameObject&)> addAnimation;
        std::function<AimPrecision*(engine::GameObject&)> addAim;
    };

    static PlayerController* Build(const Settings& settings, engine::Transform* parent = nullptr);
    // Fills an existing root (a template's) with the character.
    static PlayerController* BuildOn(engine::GameObject& root, const Settings& settings);
};
