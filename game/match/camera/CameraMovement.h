#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtilities.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/CameraFollow.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"

// The match camera's own behaviour: while following, it glides in small fixed steps
// sideways and along the court after the target, and in ball-follow mode keeps looking at
// the ball. The thresholds are world coordinates of the play scene's court.
class CameraMovement : public engine::Component {
public:
    static constexpr float LeftThresholdX = 29.0f;
    static constexpr float RightThresholdX = 31.5f;
    static constexpr float ForwardThresholdZ = 12.0f;
    static constexpr float BackMinZ = 13.0f;
    static constexpr float BackMaxZ = 15.5f;
    static constexpr float SideStep = 1.5f;
    static constexpr float AlongStep = 1.0f;
    static constexpr float PitchStep = 1.0f;

    bool startFollow = false;
    float cameraMovementSpeed = 3.0f;
    engine::Transform* target = nullptr;
    engine::Transform* courtCenterPosition = nullptr;
    glm::vec3 testingInitialPosition{0.0f};
    glm::vec3 testingNewPosition{0.0f};
    glm::vec3 initialRotation{0.0f};
    glm::vec3 newRotation{0.0f};
    ::CameraFollow cameraFollow = ::CameraFollow::PlayerFollow;
    IBall* ballReference = nullptr;
    glm::vec3 targetLastPosition{0.0f};

    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
        transform().SetPositionAndRotation(position, rotation);
        testingInitialPosition = position;
        testingNewPosition = position;
        initialRotation = engine::SignedEulerAngles(transform().eulerAngles());
        newRotation = initialRotation;
    }
    void SetTarget(engine::Transform* node) {
        target = node;
        targetObject_ = node ? &node->gameObject() : nullptr;
        if (target) targetLastPosition = Offset(target->position());
    }
    void StartFollow(bool follow) { startFollow = follow; }
    void SetBallReference(IBall* ball) {
        ballReference = ball;
        auto* component = dynamic_cast<engine::Component*>(ball);
        ballObject_ = component ? &component->gameObject() : nullptr;
    }
    void ResetCameraPosition() { testingNewPosition = testingInitialPosition; }
    void SetCameraLookAt(::CameraFollow camFollow) {
        cameraFollow = camFollow;
        if (cameraFollow == ::CameraFollow::PlayerFollow && ballReference)
            transform().LookAt(ballReference->GetPosition());
    }

protected:
    void OnEnable() override { EventManager::onBallInstantiated.Add(this, &CameraMovement::SetBallReference); }
    void OnDisable() override { EventManager::onBallInstantiated.Remove(this, &CameraMovement::SetBallReference); }
    void Start() override { courtCenterPosition = EventManager::GetCourtCenterPoint(); }

    void Update() override {
        // An online match's players and ball go with the room (a player left, or this client did).
        if (target && !targetObject_) target = nullptr;
        if (ballReference && !ballObject_) ballReference = nullptr;
        if (!startFollow || !target) return;
        if (cameraFollow == ::CameraFollow::BallFollow && ballReference)
            transform().LookAt(ballReference->GetPosition());

        glm::vec3 world = target->position();
        glm::vec3 r = Offset(world);
        const glm::vec3& last = targetLastPosition;
        if (r.x < last.x && world.x < LeftThresholdX) {
            cameraMovementSpeed = 3.0f;
            testingNewPosition.x = testingInitialPosition.x - SideStep;
        } else if (r.x > last.x && world.x > RightThresholdX) {
            cameraMovementSpeed = 3.0f;
            testingNewPosition.x = testingInitialPosition.x + SideStep;
        }
        if (r.z > last.z && world.z > ForwardThresholdZ) {
            cameraMovementSpeed = 3.0f;
            testingNewPosition.y = testingInitialPosition.y - AlongStep;
            testingNewPosition.z = testingInitialPosition.z + AlongStep;
            newRotation.x = initialRotation.x - PitchStep;
        } else if (r.z < last.z && world.z > BackMinZ && world.z < BackMaxZ) {
            cameraMovementSpeed = 4.0f;
            testingNewPosition.y = testingInitialPosition.y + AlongStep;
            testingNewPosition.z = testingInitialPosition.z - AlongStep;
            newRotation.x = initialRotation.x + PitchStep;
        }
        float step = cameraMovementSpeed * engine::Time::deltaTime();
        transform().SetPosition(engine::MoveTowards(transform().position(), testingNewPosition, step));
        glm::vec3 angles = engine::SignedEulerAngles(transform().eulerAngles());
        transform().SetEulerAngles(engine::MoveTowards(angles, newRotation, step));
        targetLastPosition = r;
    }

private:
    glm::vec3 Offset(const glm::vec3& world) const {
        return courtCenterPosition ? world - courtCenterPosition->position() : world;
    }

    engine::ObjectRef targetObject_;
    engine::ObjectRef ballObject_;
};
