#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtilities.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/base/vocabulary/CameraFollow.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/match/camera/HighBallFraming.h"

// The match camera's own behaviour: while following, it glides in small fixed steps
// sideways and along the court after the target, and in ball-follow mode keeps looking at
// the ball. The thresholds are world coordinates of the play scene's court. Whether it
// follows or not, it keeps a high ball in the picture (HighBallFraming).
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
    // Degrees per second at which the high-ball framing comes in and goes again.
    static constexpr float FramingRiseSpeed = 90.0f;
    static constexpr float FramingSettleSpeed = 30.0f;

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
        // A new pose replaces any high-ball tilt; the widened view goes back as well.
        if (auto* view = GetComponent<engine::Camera>()) view->fieldOfView -= framing_.widen;
        framing_ = {};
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
        TakeBackHighBallFraming();
        if (startFollow && target) Follow();
        FrameHighBall();
    }

private:
    void Follow() {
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

    // The glide works on the camera's own pose; last frame's high-ball framing comes off first.
    void TakeBackHighBallFraming() {
        if (framing_.tilt != 0.0f) {
            glm::vec3 angles = engine::SignedEulerAngles(transform().eulerAngles());
            angles.x += framing_.tilt;
            transform().SetEulerAngles(angles);
        }
        if (auto* view = GetComponent<engine::Camera>()) view->fieldOfView -= framing_.widen;
    }

    // A high ball would leave the top of the picture (behind the scoreboard): the camera tilts
    // up and, where the player's feet leave no room for that, widens its view; it is quick to
    // follow a rising ball and settles back more gently. Looking at the ball needs none of it.
    void FrameHighBall() {
        auto* view = GetComponent<engine::Camera>();
        if (!view) return;
        HighBallFraming::Adjustment wanted;
        if (ballReference && cameraFollow != ::CameraFollow::BallFollow) {
            std::optional<glm::vec3> feet;
            if (startFollow && target) feet = glm::vec3(target->position().x, 0.0f, target->position().z);
            wanted = HighBallFraming::For(transform().position(), transform().rotation(), view->fieldOfView,
                                          ballReference->GetPosition(), feet);
        }
        const float dt = engine::Time::deltaTime();
        auto approach = [dt](float now, float goal) {
            return engine::MoveTowards(now, goal, (goal > now ? FramingRiseSpeed : FramingSettleSpeed) * dt);
        };
        framing_.tilt = approach(framing_.tilt, wanted.tilt);
        framing_.widen = approach(framing_.widen, wanted.widen);
        if (framing_.tilt != 0.0f) {
            glm::vec3 angles = engine::SignedEulerAngles(transform().eulerAngles());
            angles.x -= framing_.tilt;
            transform().SetEulerAngles(angles);
        }
        view->fieldOfView += framing_.widen;
    }

    glm::vec3 Offset(const glm::vec3& world) const {
        return courtCenterPosition ? world - courtCenterPosition->position() : world;
    }

    engine::ObjectRef targetObject_;
    engine::ObjectRef ballObject_;
    HighBallFraming::Adjustment framing_;
};
