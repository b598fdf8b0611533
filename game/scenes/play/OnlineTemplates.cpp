/*
 * Describes the objects of a networked match as templates, each a path paired with a function that
 * fills an empty root object. RegisterNetworked puts the players, reticles and ball into the
 * template registry under their paths, so they can be created by name later. The set-up template
 * is not registered but returned to the caller, and it refers to the ball by the same path key.
 * The build functions hold their own copy of the scene values, so they can run long after the call
 * that made them. In the networked builds the view is added before anything else.
 */
#include "game/scenes/play/OnlineTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/vocabulary/CourtLayers.h"
#include "game/gameplay/ball/BallBuilder.h"
#include "game/gameplay/aim/ReticleLook.h"
#include "game/match/online/AimPrecisionSync.h"
#include "game/match/online/AimPrecision_MP.h"
#include "game/match/online/BallLookSmoothing.h"
#include "game/match/online/BallSync.h"
#include "game/match/online/Ball_MP.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/match/online/PlayerAnimation_MP.h"
#include "game/match/online/PlayerController_MP.h"
#include "game/match/online/PlayerKeyboardInput_MP.h"
#include "game/match/online/Player_MP_Input.h"
#include "game/scenes/play/PlayTemplates.h"
#include "game/services/online/PhotonView.h"

namespace {

// Ratio of the drawn ball to the physical one: with the default radius of 0.06 the sphere is drawn
// at 0.09, while collisions still use 0.06.
constexpr float BallLookScale = 1.5f;
const glm::vec4 BallColour{0.93f, 0.98f, 0.22f, 1.0f};

// The character code is appended to the side's prefix, so one character has a separate path for
// each side. Code that asks for a networked player has to form the name in the same way.
std::string PlayerPath(TeamType team, const std::string& code) {
    return (team == TeamType::Team_A ? ConstantKeys::TEAM_A_PLAYER_MP : ConstantKeys::TEAM_B_PLAYER_MP) + code;
}

// Looks up the reticle's renderer instead of adding one, so the reticle's look has to be built
// before this is called. Both materials are made up front, for the sync component to choose
// between.
void ColourReticle(const PlaySceneData& data, engine::GameObject& reticle) {
    auto* sync = reticle.AddComponent<AimPrecisionSync>();
    sync->meshRenderer = reticle.GetComponent<engine::MeshRenderer>();
    sync->myAimMaterial = engine::Material::Colored("MyReticle", data.online.myAimColour);
    sync->otherAimMaterial = engine::Material::Colored("OtherReticle", data.online.otherAimColour);
}

}  // namespace

// The data, code and team are captured by value: the function runs when a player is created, when
// the caller's references may be gone.
engine::Template OnlineTemplates::Player(const PlaySceneData& data, const std::string& code, TeamType team) {
    return {PlayerPath(team, code), [data, code, team](engine::GameObject& root) {
                // The view comes first, so every networked component finds it when created.
                root.AddComponent<PhotonView>();
                PlayerCharacterBuilder::Settings settings = PlayTemplates::CharacterSettings(data, code);
                settings.team = team;
                // These three functions make the shared character builder create the networked
                // controller, animation and aim classes, so the body itself is put together as for
                // any other character.
                settings.addController = [](engine::GameObject& o) { return o.AddComponent<PlayerController_MP>(); };
                settings.addAnimation = [](engine::GameObject& o) { return o.AddComponent<PlayerAnimation_MP>(); };
                settings.addAim = [](engine::GameObject& o) { return o.AddComponent<AimPrecision_MP>(); };
                root.SetLayer(CourtLayers::ONLINE_BODY);
                PlayerController* player = PlayerCharacterBuilder::BuildOn(root, settings);
                // Without a controller there is nothing to assign a side to or feed input into, so
                // the remaining steps are skipped.
                if (!player) return;
                // Remote copies are matched by side and server number before any state arrives.
                player->SetMyTeamType(team);
                player->SetBallServerNo(1);
                root.AddComponent<Player_MP_Input>();
                root.AddComponent<PlayerKeyboardInput_MP>();
                // The cast gives null when the player's aim is of another type or absent; no
                // colour switching is added then.
                if (auto* aim = dynamic_cast<AimPrecision*>(player->MyAimPrecision())) ColourReticle(data, aim->gameObject());
            }};
}

engine::Template OnlineTemplates::Reticle(const PlaySceneData& data, TeamType team) {
    const char* path = team == TeamType::Team_A ? ConstantKeys::TEAM_A_PLAYER_AIM_PRECISION_MP
                                                : ConstantKeys::TEAM_B_PLAYER_AIM_PRECISION_MP;
    return {path, [data, team](engine::GameObject& root) {
                root.AddComponent<PhotonView>();
                auto* aim = root.AddComponent<AimPrecision_MP>();
                aim->SetMyTeam(team);
                aim->speed = data.aim.speed;
                aim->max_X_Point = data.aim.maxX;
                aim->max_Z_Point = data.aim.maxZ;
                // Starts in the colour used for other players. This comes before ColourReticle,
                // which needs the renderer to be there.
                ReticleLook::Build(root, data.online.otherAimColour);
                ColourReticle(data, root);
            }};
}

engine::Template OnlineTemplates::Ball(const PlaySceneData& data) {
    return {ConstantKeys::BALL_MP, [data](engine::GameObject& root) {
                root.AddComponent<PhotonView>();
                BallBuilder::Settings s;
                s.radius = data.ball.radius;
                s.mass = data.ball.mass;
                s.bounciness = data.ball.bounciness;
                s.friction = data.ball.friction;
                s.drag = data.ball.drag;
                s.initialPosition = data.ball.initialPosition;
                // The shared ball builder gets the networked class through this function; the
                // physical values above are the scene's ordinary ball values.
                s.addBall = [](engine::GameObject& o) { return o.AddComponent<Ball_MP>(); };
                ::Ball* ball = BallBuilder::BuildOn(root, s);
                if (!ball) return;
                // Every client flies its copy from the same launch: nothing that differs between
                // clients (players, their swing volumes) may change how the physics steps it.
                ball->rigidBody->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousAgainstStatic);
                root.AddComponent<BallSync>()->smoothness = data.online.ballSmoothness;
                // The visible sphere is a child of its own, so the smoothing can move what is
                // drawn without touching the body that the physics steps.
                engine::GameObject* lookObject = engine::GameObject::Create("Look", &root.transform());
                root.AddComponent<BallLookSmoothing>()->look = &lookObject->transform();
                auto* look = lookObject->AddComponent<engine::MeshRenderer>();
                look->mesh = engine::Mesh::Sphere(s.radius * BallLookScale);
                look->SetMaterial(engine::Material::Colored("Ball", BallColour));
                look->castsBlobShadow = true;
                // The shadow is a little wider than the drawn ball: 0.06 * 1.5 * 1.2 = 0.108 for
                // the default radius.
                look->blobShadowRadius = s.radius * BallLookScale * 1.2f;
            }};
}

// Each character gives two templates, and three more are shared: four characters make 4 * 2 + 3 =
// 11. With an empty list only the two reticles and the ball are registered.
void OnlineTemplates::RegisterNetworked(const PlaySceneData& data) {
    std::vector<engine::Template> all;
    for (const auto& code : data.singlePlayersList) {
        all.push_back(Player(data, code, TeamType::Team_A));
        all.push_back(Player(data, code, TeamType::Team_B));
    }
    all.push_back(Reticle(data, TeamType::Team_A));
    all.push_back(Reticle(data, TeamType::Team_B));
    all.push_back(Ball(data));
    for (auto& t : all) engine::Templates::Register(t.path, std::move(t.build));
}

engine::Template OnlineTemplates::MultiplayerGame(const PlaySceneData& data, bool autoplay) {
    return {"MultiplayerGame", [data, autoplay](engine::GameObject& root) {
                // The leading :: is needed because inside this class the plain name means the
                // static function, not the component.
                auto* game = root.AddComponent<::MultiplayerGame>();
                const PlayTemplates::SpawnSpots spots = PlayTemplates::AddSpawnSpots(root, data);
                game->teamA_rightPosition = spots.teamA_right;
                game->teamA_leftPosition = spots.teamA_left;
                game->teamB_rightPosition = spots.teamB_right;
                game->teamB_leftPosition = spots.teamB_left;
                auto spot = [&root](const char* name, const glm::vec3& position) {
                    return PlayTemplates::AddSpot(root, name, position);
                };
                // at() throws when the scene values lack the list, and the first entry is read
                // below, so both lists must be present and not empty.
                const auto& a = data.positions.at("Team_A_Server_Position");
                const auto& b = data.positions.at("Team_B_Server_Position");
                const float restZ = data.aim.restDistanceAhead;
                // Each reticle rests ahead of its side's first server spot. The sides face each
                // other along z, so team A adds the distance and team B subtracts it: with 10.5, a
                // spot at z 10 gives 20.5, beyond the net at 17.005, and one at z 24 gives 13.5.
                // The height of 0.02 lifts the point just off the ground.
                game->teamA_aimPrecision =
                    spot("teamA_aimPrecision", {data.court.centerLineX, 0.02f, a[0].z + restZ});
                game->teamB_aimPrecision =
                    spot("teamB_aimPrecision", {data.court.centerLineX, 0.02f, b[0].z - restZ});
                // Must stay the key that Ball is registered under, or the ball cannot be found by
                // name.
                game->ballTemplateName = ConstantKeys::BALL_MP;
                game->controlsTemplate = PlayTemplates::Controls(data, autoplay);
            }};
}
