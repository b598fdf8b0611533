/*
 * Puts the whole play scene together in one pass and connects its parts. The objects are created
 * between BeginConstruction and EndConstruction, and components wake only after that, so they find
 * their references already set. The order follows the dependencies: the rules engine gets its
 * court and score first, then come the cameras and the UI, and the director is handed all of them.
 * An online match adds the networked templates, the set-up made from them and the remote call
 * manager. The log pointer is null when no log file is open, so each use of it is guarded.
 */
#include "game/scenes/play/PlayScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/gameplay/rules/ServeMarkerObjects.h"
#include "game/match/behaviours/PlayerStateBehaviours.h"
#include "game/match/camera/CameraManager.h"
#include "game/match/camera/LocalPlayerCamera.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/MatchPause.h"
#include "game/match/director/UIManager.h"
#include "game/match/eventlog/EventLogFile.h"
#include "game/match/eventlog/MatchEventLog.h"
#include "game/match/presentation/MatchSounds.h"
#include "game/match/presentation/SoundManager.h"
#include "game/scenes/play/CourtBuilder.h"
#include "game/base/profile/MatchLength.h"
#include "game/scenes/play/MatchUiBuilder.h"
#include "game/scenes/play/OnlineTemplates.h"
#include "game/scenes/play/PlayTemplates.h"
#include "game/screenkit/StoreNoticeAlert.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/match/online/RPCManager.h"
#include "game/screenkit/LoadingPanelUI.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/rest/APIManager.h"

namespace {

// Makes an object that serves only as a stored position and rotation, for the camera to be placed
// at.
engine::Transform* PoseNode(const char* name, const CameraPose& pose) {
    engine::GameObject* node = engine::GameObject::Create(name);
    node->transform().SetPosition(pose.position);
    node->transform().SetEulerAngles(pose.euler);
    return &node->transform();
}

}  // namespace

// Nothing is built here. Build reads autoplay when the scene is built, so the flag can still be
// set after registration.
void PlayScene::Register(engine::SceneManager& scenes) { scenes.Register(Index, Name, [] { Build(); }); }

void PlayScene::Build() {
    const PlaySceneData& data = PlaySceneData::Default();
    // Build can run more than once in a process, while the behaviours are to be registered a
    // single time; the static flag outlives the scene.
    static bool behavioursRegistered = false;
    if (!behavioursRegistered) {
        PlayerStateBehaviours::Register();
        behavioursRegistered = true;
    }
    auto& engine = engine::Engine::Current();
    engine.BeginConstruction();

    SoundManager::CreateDefault();
    StoreNoticeAlert::CreateDefault();
    // The run's long-lived services, for a match started before the home scene ever was
    // (from the command line): game over shows an advert and may talk to the backend.
    // Instance is set when the new one wakes, after this builder: keep the one made here.
    APIManager* api = APIManager::Instance;
    if (!api) api = engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
    if (!AdsManager::Instance) engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    engine::Physics::SetGravity(data.gravity);

    MatchEventLog* log = nullptr;
    if (EventLogFile::IsOpen()) log = engine::GameObject::Create("MatchEventLog")->AddComponent<MatchEventLog>();

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = data.fieldOfView;
    // On a 4:3 screen the court keeps the width it has at 16:9, so the sticks beside it stay clear of it.
    camera->narrowestAspect = 16.0f / 9.0f;
    camera->backgroundColor = {0.52f, 0.70f, 0.88f, 1.0f};
    auto* movement = cameraObject->AddComponent<CameraMovement>();
    movement->cameraMovementSpeed = data.cameraMovementSpeed;
    movement->cameraFollow = static_cast<::CameraFollow>(data.cameraFollow);

    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->AddComponent<engine::Light>();
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});

    auto* logger = engine::GameObject::Create("DebugLogMessages")->AddComponent<DebugLogMessages>();

    auto* rules = engine::GameObject::Create("GameEngine")->AddComponent<GameEngine>();
    CourtBuilder::Build(data, *rules);
    // Clients in a room have to agree on when the match ends, so a score held by the room wins
    // over the local setting. With a scene value of 11, --max-score 21 gives 21 and an
    // out-of-range 150 falls back to 11, but a room score of 15 is used in either case.
    std::optional<int32_t> roomScore;
    if (PlayerProfile::Instance()->GetNetworkType() == NetworkType::Online) roomScore = OnlineSession::Instance().RoomMaxScore();
    rules->SetMaxMatchScore(roomScore ? *roomScore : MatchLength::MaxScore(data.maxMatchScore));
    rules->CurrentServerNumber = data.currentServerNumber;
    if (log) {
        log->rules = rules;
        // Read after the court has been built, so that the log sees the finished rules engine. The
        // cast leaves null if the markers are of another type.
        log->serveMarkers = dynamic_cast<ServeMarkerObjects*>(rules->serveMarkers);
    }

    auto* cameraManager = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    cameraManager->team_A_CameraPosition = PoseNode("team_A_CameraPosition", data.teamACamera);
    cameraManager->team_B_CameraPosition = PoseNode("team_B_CameraPosition", data.teamBCamera);
    cameraManager->cameraMovement = movement;
    // Places the camera straight on team A's pose, so it starts there and does not have to travel
    // from the origin.
    movement->SetPositionAndRotation(cameraManager->team_A_CameraPosition->position(),
                                     cameraManager->team_A_CameraPosition->rotation());

    UIManager* ui = MatchUiBuilder::Build();
    // The REST client's loading panel while this scene is up (the home scene's went with it):
    // the game-over screen's home button shows it until the home scene is back.
    auto* loadingCanvas = engine::ui::UiFactory::MakeCanvas("LoadingCanvas", 20);
    // Set on each build, because a client kept from an earlier scene would still point at that
    // scene's panel.
    api->loadingPanel = &LoadingPanelUI::Create(loadingCanvas->transform())->gameObject();
    // An autopilot match has to go on with nobody at the window, so losing focus pauses only a
    // match played by a person.
    if (ui->matchPause) ui->matchPause->pauseOnFocusLoss = !autoplay;

    engine::GameObject* directorObject = engine::GameObject::Create("GameManager");
    auto* director = directorObject->AddComponent<GameManager>();
    director->engine = rules;
    director->uiManager = ui;
    director->cameraManager = cameraManager;
    director->debugLogMessages = logger;
    // Set in both modes; the online template below is added beside it, not in its place.
    director->singlePlayerGameTemplate = PlayTemplates::SinglePlayerGame(data, autoplay);
    if (PlayerProfile::Instance()->GetNetworkType() == NetworkType::Online) {
        // Done during the build so that the paths are known before the room service is asked to
        // create a player or the ball.
        OnlineTemplates::RegisterNetworked(data);
        director->multiplayerGameTemplate = OnlineTemplates::MultiplayerGame(data, autoplay);
        engine::GameObject::Create("RPCManager")->AddComponent<RPCManager>();
        if (log) {
            const OnlineSession& session = OnlineSession::Instance();
            // Notes which client wrote the log and in which role, so that the logs of two clients
            // in the same match can be told apart and matched up.
            log->courtExtras["network"] = "online";
            log->courtExtras["actor"] = session.LocalActorNumber();
            log->courtExtras["seat"] = PlayerProfile::Instance()->seatNumber;
            log->courtExtras["team"] = static_cast<int>(PlayerProfile::Instance()->GetTeamType());
            log->courtExtras["isMaster"] = session.IsMasterClient();
            // Online the log takes its time from the session's match clock. The capture refers to
            // the session object itself, not to the local name, so it remains usable after Build
            // returns for as long as the session lives.
            log->clock = [&session] { return session.MatchClockMs(); };
            // The name is added only while the client is in a room; otherwise the entry is left
            // out.
            if (const engine::rooms::Room* room = OnlineSession::Instance().Client().CurrentRoom()) log->courtExtras["room"] = room->Name();
        }
    }

    auto* sounds = directorObject->AddComponent<MatchSounds>();
    sounds->paddleHitVolume = data.paddleHitVolume;
    sounds->bounceVolume = data.bounceVolume;
    // Only the scene's flag is tested here, not the network type, so the component is added in an
    // online match too when the flag is set.
    if (data.followLocalPlayerOffline)
        directorObject->AddComponent<LocalPlayerCamera>()->cameraManager = cameraManager;

    // Has to come last: components wake after this point and rely on the references set above.
    engine.EndConstruction();
}
