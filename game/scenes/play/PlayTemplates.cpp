/*
 * Makes the templates of the offline match: a set-up object with its spawn spots, the ball, the
 * stick controls and one template per character for player and bot. A template is a name and a
 * function that runs when it is built, so the bot's difficulty is read at that moment and not when
 * the template is made. Those functions carry copies of the values they need. The character
 * settings, the spots and the controls serve the online match too, so a change to them reaches
 * both.
 */
#include "game/scenes/play/PlayTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Configuration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiFactory.h"
#include "game/base/profile/BotDifficulty.h"
#include "game/gameplay/aim/AimPrecision.h"
#include "game/gameplay/ball/Ball.h"
#include "game/gameplay/ball/BallBuilder.h"
#include "game/gameplay/players/autopilot/LocalPlayerAutopilot.h"
#include "game/gameplay/players/bot/AI_Input.h"
#include "game/gameplay/players/controller/PlayerCharacterBuilder.h"
#include "game/gameplay/players/controller/PlayerController.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"
#include "game/gameplay/players/input/TwoStickControls.h"
#include "game/match/offline/BallWaitsForServe.h"
#include "game/match/offline/SinglePlayerGame.h"

namespace {

// The online ball has its own copies of this scale and colour, so both places must change together
// for the two balls to look alike.
constexpr float BallLookScale = 1.5f;
const glm::vec4 BallColour{0.93f, 0.98f, 0.22f, 1.0f};
// Fixed here, not read from the court file: a new otherAimColour there recolours online reticles
// but not the bot's.
const glm::vec4 OpponentReticleColour{0.95f, 0.40f, 0.35f, 0.8f};
// The autopilot against the bot: it serves sooner and up to the sideline, and reacts as the
// skill levels were tuned for (online it keeps its own defaults).
constexpr float OfflineAutopilotServeDelay = 0.6f;
constexpr float OfflineAutopilotServeAcrossMax = 1.0f;
constexpr float OfflineAutopilotMaxReactionSeconds = 0.6f;

}  // namespace

// Holds what offline and online characters have in common. Swing timing is not set here, because
// only BuildCharacter, the offline path, applies it.
PlayerCharacterBuilder::Settings PlayTemplates::CharacterSettings(const PlaySceneData& data, const std::string& code) {
    PlayerCharacterBuilder::Settings s;
    s.characterShortCode = code;
    s.shotForce = data.player.shotForce;
    s.autoMoveTowardsBall = data.player.autoMoveTowardsBall;
    s.shotWindowSize = data.player.shotWindowSize;
    s.shotWindowCentre = data.player.shotWindowCenter;
    // The reticle's offset lifts it by 0.02 and puts it restDistanceAhead along z, 10.5 by
    // default.
    s.reticleOffset = {0.0f, 0.02f, data.aim.restDistanceAhead};
    s.reticleSpeed = data.aim.speed;
    s.reticleMaxX = data.aim.maxX;
    s.reticleMaxZ = data.aim.maxZ;
    return s;
}

namespace {

// Builds a player or a bot as a child of the root and returns null when the builder gives no
// character, so a caller that goes on to use the result must test it.
PlayerController* BuildCharacter(const PlaySceneData& data, const std::string& code, engine::GameObject& root,
                                 bool bot) {
    PlayerCharacterBuilder::Settings settings = PlayTemplates::CharacterSettings(data, code);
    settings.shotWindowSeconds = data.player.shotWindowSeconds;
    settings.swingRecoverySeconds = data.player.swingRecoverySeconds;
    // The bot's values replace the shared ones, so this has to come after CharacterSettings and
    // before the build.
    if (bot) {
        settings.shotWindowSize = data.Level(BotDifficultyChoice::Current()).shotWindowSize;
        settings.reticleSpeed = data.botReticleSpeed;
    }
    PlayerController* player = PlayerCharacterBuilder::Build(settings, &root.transform());
    // Every offline player is its team's first server.
    if (player) player->SetBallServerNo(1);
    return player;
}

}  // namespace

// The rotation is left at its default, unlike the bot's. Nothing more is added to the character
// here, as the sticks come from the separate Controls template.
CharacterTemplate PlayTemplates::Player(const PlaySceneData& data, const std::string& code) {
    CharacterTemplate t;
    t.characterShortCode = code;
    t.tpl = {"SinglePlayer/" + code, [data, code](engine::GameObject& root) { BuildCharacter(data, code, root, false); }};
    return t;
}

CharacterTemplate PlayTemplates::Bot(const PlaySceneData& data, const std::string& code) {
    CharacterTemplate t;
    t.characterShortCode = code;
    // Bots play the far half and face -z.
    t.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    t.tpl = {"BotPlayer/" + code, [data, code](engine::GameObject& root) {
                 PlayerController* bot = BuildCharacter(data, code, root, true);
                 if (!bot) return;
                 // Read in the same build as the shot window in BuildCharacter, so reach, aim and
                 // serving wait come from one difficulty.
                 const PlaySceneData::BotLevel& level = data.Level(BotDifficultyChoice::Current());
                 // The opponent's reticle in its own colour, so it is never taken for one's own.
                 if (auto* aim = dynamic_cast<AimPrecision*>(bot->MyAimPrecision())) {
                     if (auto* disc = aim->GetComponent<engine::MeshRenderer>())
                         disc->SetMaterial(engine::Material::Colored("OpponentReticle", OpponentReticleColour));
                     // The spreads are fractions of the limits the builder has already set, hence
                     // the multiplication. With limits of 2.6 and 2.2, spreads of 0.5 leave the
                     // bot 1.3 across and 1.1 along the court.
                     aim->max_X_Point *= level.aimSpread;
                     aim->max_Z_Point *= level.aimDepthSpread;
                 }
                 auto* input = bot->gameObject().AddComponent<AI_Input>();
                 input->maxServingCoolDownTime = level.servingCoolDown;
                 input->swingLeadSeconds = data.botSwingLeadSeconds;
                 // The point hangs under the template's root, beside the bot and not under it, so
                 // a running bot does not carry its home along.
                 engine::GameObject* home = engine::GameObject::Create("BotHomePoint", &root.transform());
                 home->transform().SetPosition(data.botHomePoint);
                 input->playerCenterPosition = &home->transform();
             }};
    return t;
}

engine::Template PlayTemplates::Ball(const PlaySceneData& data) {
    return {"Ball", [data](engine::GameObject& root) {
                BallBuilder::Settings s;
                s.radius = data.ball.radius;
                s.mass = data.ball.mass;
                s.bounciness = data.ball.bounciness;
                s.friction = data.ball.friction;
                s.drag = data.ball.drag;
                s.initialPosition = data.ball.initialPosition;
                ::Ball* ball = BallBuilder::Build(s, "Ball", &root.transform());
                if (!ball) return;
                // Added only to the offline ball; the networked one gets BallSync in its place.
                ball->gameObject().AddComponent<BallWaitsForServe>();
                // Drawn a little larger than it collides, with a shadow, so that it can be
                // followed from the baseline on a phone's screen.
                auto* look = ball->gameObject().AddComponent<engine::MeshRenderer>();
                look->mesh = engine::Mesh::Sphere(s.radius * BallLookScale);
                look->SetMaterial(engine::Material::Colored("Ball", BallColour));
                look->castsBlobShadow = true;
                // The shadow is a fifth wider than the drawn ball: a radius of 0.06 is drawn at
                // 0.09 and shadowed at 0.108.
                look->blobShadowRadius = s.radius * BallLookScale * 1.2f;
            }};
}

// There are three outcomes: sticks alone without autoplay, an autopilot with its own defaults
// online, and one with the offline tuning below. Only the swing lead is captured, so the template
// does not carry the whole scene data.
engine::Template PlayTemplates::Controls(const PlaySceneData& data, bool autoplay, bool offline) {
    return {"Controls", [autoplay, offline, lead = data.autopilotSwingLeadSeconds](engine::GameObject& root) {
                auto* canvas = root.AddComponent<engine::ui::Canvas>();
                canvas->sortingOrder = 5;
                PlayerDoubleJoystickInput* controls = TwoStickControls::Build(root.transform());
                if (!autoplay || !controls) return;
                auto* autopilot = controls->gameObject().AddComponent<LocalPlayerAutopilot>();
                // The autopilot is given the same stick object that a person would use, so the
                // match needs no separate input path for it.
                autopilot->controls = controls;
                if (!offline) return;
                // The skill comes from the process's configuration and not from the court file, so
                // it can differ between runs on the same court.
                autopilot->skill = static_cast<float>(engine::Configuration::GetNumber("autoplay.skill", 1.0, 0.0, 1.0));
                autopilot->swingLeadSeconds = lead;
                autopilot->serveDelay = OfflineAutopilotServeDelay;
                autopilot->serveAcrossMax = OfflineAutopilotServeAcrossMax;
                autopilot->maxReactionSeconds = OfflineAutopilotMaxReactionSeconds;
            }};
}

// Makes an empty child that only marks a place. The scene owns the node, so callers keep the
// pointer but never delete it.
engine::Transform* PlayTemplates::AddSpot(engine::GameObject& root, const char* name, const glm::vec3& position) {
    engine::GameObject* node = engine::GameObject::Create(name, &root.transform());
    node->transform().SetPosition(position);
    return &node->transform();
}

// Entry 0 of each server list is the right spot and entry 1 the left. Parse guarantees two entries
// in both lists; values put together by hand without them would make at() throw.
PlayTemplates::SpawnSpots PlayTemplates::AddSpawnSpots(engine::GameObject& root, const PlaySceneData& data) {
    auto spot = [&root](const char* name, const glm::vec3& position) { return AddSpot(root, name, position); };
    const auto& a = data.positions.at("Team_A_Server_Position");
    const auto& b = data.positions.at("Team_B_Server_Position");
    SpawnSpots spots;
    spots.teamA_right = spot("teamA_rightPosition", a[0]);
    spots.teamA_left = spot("teamA_leftPosition", a[1]);
    spots.teamB_right = spot("teamB_rightPosition", b[0]);
    spots.teamB_left = spot("teamB_leftPosition", b[1]);
    return spots;
}

engine::Template PlayTemplates::SinglePlayerGame(const PlaySceneData& data, bool autoplay) {
    return {"SinglePlayerGame", [data, autoplay](engine::GameObject& root) {
                // The leading colons name the component class, since inside this class the plain
                // name means the static method.
                auto* game = root.AddComponent<::SinglePlayerGame>();
                // The running speed goes to the match set-up, while the level's other values are
                // applied in the bot's own template.
                game->botPlayerSpeed = data.Level(BotDifficultyChoice::Current()).playerSpeed;
                const PlayTemplates::SpawnSpots spots = PlayTemplates::AddSpawnSpots(root, data);
                game->teamA_rightPosition = spots.teamA_right;
                game->teamA_leftPosition = spots.teamA_left;
                game->teamB_rightPosition = spots.teamB_right;
                game->teamB_leftPosition = spots.teamB_left;
                // Ball and Controls only make templates here; their objects appear when the match
                // builds them.
                game->ballTemplate = Ball(data);
                game->controlsTemplate = Controls(data, autoplay, true);
                // One template per code, in the order of the file's list, and no character is
                // built yet. Parse refuses empty lists, so a parsed court gives at least one
                // player and one bot.
                for (const auto& code : data.singlePlayersList) game->singlePlayersList.push_back(Player(data, code));
                for (const auto& code : data.botPlayersList) game->botPlayersList.push_back(Bot(data, code));
            }};
}
