/*
 * Assembles a character as one root object with child objects for its volumes and reference
 * points, then hands pointers to these parts to the controller. Build creates the root and leaves
 * the rest to BuildOn, which also accepts a root that already exists. The controller is added
 * after the parts it refers to, so its fields can be filled in one go at the end. The shot window
 * and the feet start inactive and are switched on later by PlayerController.
 */
#include "game/gameplay/players/controller/PlayerCharacterBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/CourtLayers.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/DetectCollision.h"
#include "game/base/vocabulary/DetectTrigger.h"
#include "game/gameplay/aim/AimPrecision.h"
#include "game/gameplay/aim/ReticleLook.h"
#include "game/gameplay/players/animation/PlayerAnimation.h"
#include "game/gameplay/players/appearance/PlayerTextureUpdate.h"
#include "game/gameplay/players/controller/ParentTriggerRelay.h"
#include "game/gameplay/players/controller/PlayerController.h"
#include "game/gameplay/players/controller/PlayerFeets.h"
#include "game/gameplay/players/models/CharacterModel.h"

namespace {

engine::GameObject* Child(engine::GameObject& parent, const char* name, const glm::vec3& localPosition) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

engine::BoxCollider* TriggerBox(engine::GameObject& object, const glm::vec3& size, const glm::vec3& centre) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    box->SetIsTrigger(true);
    return box;
}

}  // namespace

PlayerController* PlayerCharacterBuilder::Build(const Settings& settings, engine::Transform* parent) {
    // BuildOn opens a construction section of its own, so the two nest here; each Begin needs its
    // matching End on the way out.
    engine::Engine::Current().BeginConstruction();
    engine::GameObject* root = engine::GameObject::Create(
        settings.name.empty() ? "Player_" + settings.characterShortCode : settings.name, parent);
    PlayerController* controller = BuildOn(*root, settings);
    engine::Engine::Current().EndConstruction();
    return controller;
}

PlayerController* PlayerCharacterBuilder::BuildOn(engine::GameObject& rootObject, const Settings& settings) {
    engine::Engine::Current().BeginConstruction();
    engine::GameObject* root = &rootObject;
    CourtLayers::Apply();
    root->SetTag(ConstantKeys::PLAYER_TAG);
    auto* body = root->AddComponent<engine::Rigidbody>();
    // The controller writes the transform directly, so neither gravity nor forces may move the
    // body as well.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(settings.bodyRadius);
    capsule->SetHeight(settings.bodyHeight);
    // Half the height puts the capsule's lower end at the root's origin: a height of 1.7 gives a
    // centre at 0.85.
    capsule->SetCenter({0.0f, settings.bodyHeight / 2.0f, 0.0f});
    // The body meets the ball; the volumes a player stands in are the feet's business.
    capsule->SetMeetsTriggers(false);
    root->AddComponent<DetectCollision>();
    CharacterModel* model = CharacterModel::Build(*root, settings.characterShortCode);

    engine::GameObject* shotWindow = Child(*root, "ShotWindow", glm::vec3(0.0f));
    shotWindow->SetLayer(CourtLayers::SHOT_WINDOW);
    // With the default size and centre the box reaches from 0.7 behind the character to 1.5 in
    // front of it (0.4 plus or minus 1.1).
    TriggerBox(*shotWindow, settings.shotWindowSize, settings.shotWindowCentre);
    shotWindow->AddComponent<ParentTriggerRelay>();
    // An active window means an open swing to PlayerController, so the character must start with
    // it off.
    shotWindow->SetActive(false);

    engine::GameObject* feet = Child(*root, "Feet", glm::vec3(0.0f));
    feet->SetLayer(CourtLayers::FEET);
    // Held clear of the floor, which the kitchen volumes stand on.
    TriggerBox(*feet, settings.feetSize, {0.0f, settings.feetLift + settings.feetSize.y / 2.0f, 0.0f});
    feet->AddComponent<DetectTrigger>();
    feet->AddComponent<PlayerFeets>();
    // PlayerController::Initialize switches the feet on once the character stands at its first
    // position.
    feet->SetActive(false);

    engine::GameObject* serve = Child(*root, "ServePosition", settings.servePoint);
    engine::GameObject* cameraTarget = Child(*root, "CameraTarget", settings.cameraTargetPoint);
    engine::GameObject* marker = Child(*root, "PlayerMarker", {0.0f, 0.01f, 0.0f});

    engine::GameObject* reticle = Child(*root, "AimPrecision", settings.reticleOffset);
    // An addAim hook must return a valid component, since the result is used at once; the same
    // holds for addAnimation and addController below.
    AimPrecision* aim = settings.addAim ? settings.addAim(*reticle) : reticle->AddComponent<AimPrecision>();
    aim->SetMyTeam(settings.team);
    aim->speed = settings.reticleSpeed;
    aim->max_X_Point = settings.reticleMaxX;
    aim->max_Z_Point = settings.reticleMaxZ;
    ReticleLook::Build(*reticle, {1.0f, 0.85f, 0.1f, 1.0f});

    PlayerAnimation* animation =
        settings.addAnimation ? settings.addAnimation(*root) : root->AddComponent<PlayerAnimation>();
    // The model can be null, in which case the animation driver keeps whatever animator it has.
    if (model) animation->animator = model->animator();
    auto* logger = root->AddComponent<DebugLogMessages>();
    animation->debuggLogMessages = logger;
    auto* appearance = root->AddComponent<PlayerTextureUpdate>();
    appearance->SetCharacterShortCode(settings.characterShortCode);

    PlayerController* controller =
        settings.addController ? settings.addController(*root) : root->AddComponent<PlayerController>();
    controller->AutoMoveTowradsBall = settings.autoMoveTowardsBall;
    controller->shotForce = settings.shotForce;
    controller->shotWindowSeconds = settings.shotWindowSeconds;
    controller->swingRecoverySeconds = settings.swingRecoverySeconds;
    controller->cameraTarget = &cameraTarget->transform();
    controller->servePosition = &serve->transform();
    controller->playerShotColliders = shotWindow;
    // Without a model there is no hand to hold the ball, so the serve point stands in for it.
    controller->ballHolderPoint = model ? model->ballHolder() : &serve->transform();
    controller->playerFeet = feet;
    controller->playerMarker = marker;
    controller->debuggLogMessages = logger;
    controller->playerTextureUpdate = appearance;
    // PlayerController::Awake searches only for references that are still null, so values assigned
    // before it runs are kept, including components supplied by the hooks.
    controller->AimPrecision = aim;
    controller->PlayerAnimator = animation;
    controller->playerStateData.shortCode = settings.characterShortCode;
    engine::Engine::Current().EndConstruction();
    return controller;
}
