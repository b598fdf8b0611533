/*
 * Assembles a ball in two stages: Build creates and places an object, then BuildOn gives it tag,
 * layer, physics, logger and contact relays before adding the Ball and handing it those parts. A
 * root that already exists can go straight to BuildOn.
 */
#include "game/gameplay/ball/BallBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/CourtLayers.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/DetectCollision.h"
#include "game/base/vocabulary/DetectTrigger.h"
#include "game/gameplay/ball/Ball.h"

Ball* BallBuilder::Build(const Settings& settings, const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform().SetPosition(settings.initialPosition);
    return BuildOn(*object, settings);
}

Ball* BallBuilder::BuildOn(engine::GameObject& root, const Settings& settings) {
    engine::GameObject* object = &root;
    CourtLayers::Apply();
    object->SetTag(ConstantKeys::BALL_TAG);
    object->SetLayer(CourtLayers::BALL);
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetMass(settings.mass);
    body->SetDrag(settings.drag);
    // At 20 units a second and a step of 0.02 s the ball moves 0.4, more than five times its
    // default width, so step-by-step tests could miss a thin net.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(settings.radius);
    sphere->SetBounciness(settings.bounciness);
    sphere->SetBounceCombine(engine::PhysicsCombine::Maximum);
    sphere->SetFriction(settings.friction);
    auto* logger = object->AddComponent<DebugLogMessages>();
    logger->showLogMessages = settings.showLogMessages;
    object->AddComponent<DetectTrigger>();
    object->AddComponent<DetectCollision>();
    // The parts are added before the ball, so the lookups in Ball::Awake can find them. A custom
    // addBall must not return null, as the result is written to next.
    Ball* ball = settings.addBall ? settings.addBall(*object) : object->AddComponent<Ball>();
    ball->rigidBody = body;
    ball->sphereCollider = sphere;
    ball->debugLogMessages = logger;
    // BuildOn does not move the root; the ball goes to this position when InitializeBall runs.
    ball->initialPosition = settings.initialPosition;
    return ball;
}
