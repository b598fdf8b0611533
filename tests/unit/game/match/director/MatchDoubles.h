/*
 * Assembles a playable offline match from recording and do-nothing components around the real
 * rules engine and director. MatchScene wires court, UI, camera and director, and gives the
 * director a template that adds FakeSetup. FakeSetup::InitializeGame then creates the players and
 * ball and starts the first rally through GameManager::instance. The doubles react to
 * EventManager's static events, subscribing in OnEnable and unsubscribing in OnDisable, so they
 * rely on process-wide state, as they do with PlayerProfile. The set-up and its players can be
 * reached only once the director holds its game settings, which tests bring about by running a
 * frame after building the scene.
 */
#pragma once
// Small stand-ins for the match's players, ball and set-up, and a court with every
// position and marker list, so the rules engine and director run without physics.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/gameplay/rules/ServeMarkerObjects.h"
#include "game/match/camera/CameraManager.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/GamePlayScreen.h"
#include "game/match/director/UIManager.h"
#include "tests/unit/game/base/vocabulary/StubBall.h"

namespace match_doubles {

// Keeps its record; clears its flags on resetPlayer and takes its rally start spot, as a
// player controller does.
class FakePlayer : public engine::Component, public IPlayerController {
public:
    ::PlayerStateData state;

    bool IsInitialized() const override { return state.isInitialized; }
    void SetIsInitialized(bool v) override { state.isInitialized = v; }
    float Horizontal() const override { return 0; }
    void SetHorizontal(float) override {}
    float Vertical() const override { return 0; }
    void SetVertical(float) override {}
    std::string GetPlayeShotCode() const override { return state.shortCode.value_or(""); }
    int32_t BallServerNo() const override { return state.ballServerNumber; }
    void SetBallServerNo(int32_t v) override { state.ballServerNumber = v; }
    float PlayerSpeed() const override { return state.playerSpeed; }
    bool IsFirstServer() const override { return state.isFirstServer; }
    void SetIsFirstServer(bool v) override { state.isFirstServer = v; }
    bool IsServing() const override { return state.isServing; }
    void SetIsServing(bool v) override { state.isServing = v; }
    bool IsRecieving() const override { return state.isRecieving; }
    void SetIsRecieving(bool v) override { state.isRecieving = v; }
    bool IsInKitchenArea() const override { return state.inKitchenArea; }
    void SetIsInKitchenArea(bool v) override { state.inKitchenArea = v; }
    bool IsRestrictMovement() const override { return state.restrictMovement; }
    void SetIsRestrictMovement(bool v) override { state.restrictMovement = v; }
    TeamType MyTeamType() const override { return state.teamType; }
    void SetMyTeamType(TeamType v) override { state.teamType = v; }
    // Aim precision, animation and texture update are null here and the setters drop their
    // argument, so code run against this player has to cope with null for all three.
    IAimPrecision* MyAimPrecision() const override { return nullptr; }
    void SetMyAimPrecision(IAimPrecision*) override {}
    IPlayerAnimation* MyAnimationController() const override { return nullptr; }
    void SetMyAnimationController(IPlayerAnimation*) override {}
    // The player's own transform doubles as holding point and camera target, so these getters give
    // a usable pointer for as long as the player exists, whatever was passed to the setter.
    engine::Transform* GetBallHoldingPoint() const override { return &transform(); }
    void SetBallHoldingPoint(engine::Transform*) override {}
    PlayerTextureUpdate* GetPlayerTextureUpdate() const override { return nullptr; }
    ::PlayerStateData PlayerStateData() const override { return state; }
    void SetPlayerStateData(const ::PlayerStateData& v) override { state = v; }
    glm::vec3 GetPosition() const override { return transform().position(); }
    glm::quat GetRotation() const override { return transform().rotation(); }
    engine::Transform* GetTransform() const override { return &transform(); }
    engine::Transform* GetCameraTarget() const override { return &transform(); }
    // Replaces the whole record, serve flags and team included, and then moves the player;
    // rotation stays as it was.
    void Initialize(::PlayerStateData s, const glm::vec3& position) override {
        state = s;
        transform().SetPosition(position);
    }
    void OnFoul(TeamType) override {}
    void MoveFromSingleJoystickController(float, float) override {}
    void MoveFromDoubleJoystickController(float, float) override {}
    void ShotForDoubleJoystick_Call() override {}
    void ServeBall_Anim_Call() override {}
    void ServeBall() override {}
    void ShotBall() override {}
    // Every enabled player hears each call and drops those for the other team. The serve flags
    // pick the spot, so they must be set before the event is raised: with Team_A serving in
    // doubles, the player with isServing takes the first position and the partner takes the
    // second.
    void SetPlayerPosition(TeamType team, const glm::vec3& serverOrReciever, const glm::vec3& other) override {
        if (team != state.teamType) return;
        transform().SetPosition(state.isServing || state.isRecieving ? serverOrReciever : other);
    }
    void OnBallMissed(TeamType) override {}
    void OnBallOutSide(TeamType) override {}

    // Clears only the two serve flags; team, server number and isFirstServer survive. A flag left
    // over from the last rally would send its player to the server or receiver spot in
    // SetPlayerPosition.
    void ResetFlags() {
        state.isServing = false;
        state.isRecieving = false;
    }

protected:
    void OnEnable() override {
        EventManager::resetPlayer.Add(this, &FakePlayer::ResetFlags);
        EventManager::setPlayerPositionOnStartRally.Add(this, &FakePlayer::SetPlayerPosition);
    }
    // The events are static and outlive the player, so each Add needs its matching Remove;
    // otherwise a later Raise would call into a destroyed component.
    void OnDisable() override {
        EventManager::resetPlayer.Remove(this, &FakePlayer::ResetFlags);
        EventManager::setPlayerPositionOnStartRally.Remove(this, &FakePlayer::SetPlayerPosition);
    }
};

// Remembers who held it each time it was handed to the server.
class FakeBall : public StubBall {
public:
    // One entry for each hand-over, in order and with repeats, so a test can compare the size
    // before and after a rally. The pointers are not owned.
    std::vector<IPlayerController*> handedTo;

    // Asks the engine who serves at the moment of the call, so the serving side must already be
    // settled, and GameManager::instance and its engine must be set.
    void SetBallParent() override { handedTo.push_back(GameManager::instance->engine->ServingPlayer_Ref()); }
    // Keeps no record of the hitter; it only passes the team on to the listeners of ballHitByTeam.
    void SetHitByPlayer(TeamType team) override { EventManager::ballHitByTeam.Raise(team); }
};

// Creates two or four players and a ball, starts the rules and forwards the two-bounce
// events to the director, as the offline set-up does.
class FakeSetup : public engine::Component, public IGameSettings {
public:
    // Filled by AddPlayer in the order A1, A2, B1, B2 in doubles, or A1, B1 in singles. The
    // pointers are not owned.
    std::vector<IPlayerController*> players;
    // Null until InitializeGame has run; SetBall_Ref leaves it unchanged.
    FakeBall* ball = nullptr;
    PlayerDoubleJoystickInput* controls = nullptr;
    int initializeCalls = 0;
    int leaveCalls = 0;

    IBall* GetBall_Ref() const override { return ball; }
    void SetBall_Ref(IBall*) override {}
    PlayerDoubleJoystickInput* GetJoystickMovementController() const override { return controls; }
    void SetJoystickMovementController(PlayerDoubleJoystickInput*) override {}
    // Reads the game type from the profile, so that must be set beforehand. Players and ball are
    // created before the first call on the rules, so GetPlayerControllerList and GetBall_Ref
    // already have their answers when the engine and director start working.
    void InitializeGame() override {
        ++initializeCalls;
        bool doubles = PlayerProfile::Instance()->GetGameType() == GameType::Doubles;
        for (TeamType team : {TeamType::Team_A, TeamType::Team_B}) {
            // Doubles counts servers 1 and 2 on each side and makes four players; singles stops
            // after server 1 and makes two.
            for (int server = 1; server <= (doubles ? 2 : 1); ++server) AddPlayer(team, server);
        }
        ball = engine::GameObject::Create("ball")->AddComponent<FakeBall>();
        GameEngine* rules = GameManager::instance->engine;
        rules->ElectFirstServerInTeam();
        rules->VerifyServeRule();
        GameManager::instance->StartFirstRally();
        // Comes back to this component through its own subscription and on to the director's
        // TwoBounceRuleStart. The match therefore opens under the two-bounce rule, and a test that
        // wants an ordinary rally calls TwoBounceRuleEnd first.
        EventManager::onTwoBounceRuleStart.Raise();
    }
    // Runs the callback before returning and creates nothing, so the caller's next step follows at
    // once.
    void InstantiateAimPrecision(IPlayerController*, std::function<void()> callback) override { callback(); }
    // The callback is never run: players come only from InitializeGame, and code that waits for
    // this one would not go on.
    void InstantiatePlayer(bool, const std::string&, std::function<void(IPlayerController*)>) override {}
    glm::vec3 CalculatePlayerInstantiatePosition(GameType, TeamType, int) override { return {}; }
    void InstantiateControls(IPlayerController*) override {}
    void InstantiateBall() override {}
    // Returns the first match or null. AddPlayer sets no shortCode, so a test that looks players
    // up by code has to fill in state.shortCode itself.
    IPlayerController* GetPlayer(const std::string& shortCode) override {
        for (auto* p : players) {
            if (p->GetPlayeShotCode() == shortCode) return p;
        }
        return nullptr;
    }
    std::vector<IPlayerController*> GetPlayerControllerList() override { return players; }
    void LeaveGame() override { ++leaveCalls; }

    // Finds a player by seat and gives null when the seat does not exist, such as Team_A with
    // server 2 in singles.
    FakePlayer* Player(TeamType team, int server) const {
        for (auto* p : players) {
            if (p->MyTeamType() == team && p->BallServerNo() == server) return dynamic_cast<FakePlayer*>(p);
        }
        return nullptr;
    }

    void OnTwoBounceRuleStart() { GameManager::instance->TwoBounceRuleStart(); }
    void OnTwoBounceRuleEnd() { GameManager::instance->TwoBounceRuleEnd(); }
    void OnCheckTwoBounceRule() { GameManager::instance->CheckTwoBounceRule(); }

protected:
    // These three subscriptions are the only link from the two-bounce events to the director in
    // this scene; without them a raised event would leave its rule state untouched.
    void OnEnable() override {
        EventManager::onTwoBounceRuleStart.Add(this, &FakeSetup::OnTwoBounceRuleStart);
        EventManager::onTwoBounceRuleEnd.Add(this, &FakeSetup::OnTwoBounceRuleEnd);
        EventManager::onCheckTwoBounceRule.Add(this, &FakeSetup::OnCheckTwoBounceRule);
    }
    void OnDisable() override {
        EventManager::onTwoBounceRuleStart.Remove(this, &FakeSetup::OnTwoBounceRuleStart);
        EventManager::onTwoBounceRuleEnd.Remove(this, &FakeSetup::OnTwoBounceRuleEnd);
        EventManager::onCheckTwoBounceRule.Remove(this, &FakeSetup::OnCheckTwoBounceRule);
    }

private:
    // The object's name joins side and server number, as in "A1" or "B2". Server 1 of each side is
    // marked as its first server.
    void AddPlayer(TeamType team, int server) {
        auto* player = engine::GameObject::Create(std::string(team == TeamType::Team_A ? "A" : "B") + std::to_string(server))
                           ->AddComponent<FakePlayer>();
        player->state.teamType = team;
        player->state.ballServerNumber = server;
        player->state.isFirstServer = server == 1;
        player->state.playerSpeed = 6.0f;
        players.push_back(player);
    }
};

// Counts the requests and does not pass them on to CameraManager, so a reset moves nothing.
class CountingCamera : public CameraManager {
public:
    int resets = 0;
    void ResetCamera() override { ++resets; }
};

// Records every banner operation as it is asked for (banners) and every banner text as it
// appears (shown).
class RecordingUI : public UIManager {
public:
    std::vector<std::string> banners;
    std::vector<std::string> shown;
    // Each override records its label before calling the base class, so banners holds the request
    // even if the text appears later. Labels must match exactly: "Side out" comes from
    // ShowSideOutFor, while "Side Out" comes from ShowSideOutMessage.
    void ShowPointFor(TeamType team) override { banners.push_back("Point"); UIManager::ShowPointFor(team); }
    void ShowSideOutFor(TeamType team) override { banners.push_back("Side out"); UIManager::ShowSideOutFor(team); }
    void ShowSecondServeFor(TeamType team) override { banners.push_back("Second serve"); UIManager::ShowSecondServeFor(team); }
    void ShowSideOutMessage() override { banners.push_back("Side Out"); UIManager::ShowSideOutMessage(); }
    void ShowMatchPointText() override { banners.push_back("Match Point"); UIManager::ShowMatchPointText(); }
    void ShowKitchenAreaFoul() override { banners.push_back("Kitchen Area Foul"); UIManager::ShowKitchenAreaFoul(); }
    void ShowBallMissed() override { banners.push_back("Ball Missed"); UIManager::ShowBallMissed(); }
    void ShowBallOutside() override { banners.push_back("Ball Outside"); UIManager::ShowBallOutside(); }
    void PointScoreMessage() override { banners.push_back("Score Point"); UIManager::PointScoreMessage(); }

protected:
    void OnEnable() override { shownHandler_ = onBanner.Add([this](const std::string& text) { shown.push_back(text); }); }
    void OnDisable() override { onBanner.Remove(shownHandler_); }

private:
    // Kept from Add because a lambda can only be removed again by its id.
    HubEvent<const std::string&>::HandlerId shownHandler_ = 0;
};

// Every court spot has its own x so a position tells which list and entry it came from.
struct Court {
    // The half sets z, so Spot(11, Team_A) is (11, 0, -10) and Spot(21, Team_B) is (21, 0, 10).
    static glm::vec3 Spot(float x, TeamType half) { return {x, 0.0f, half == TeamType::Team_A ? -10.0f : 10.0f}; }
};

// The play scene's match objects around one director, offline, with the given game type.
class MatchScene {
public:
    GameEngine* rules = nullptr;
    ServeMarkerObjects* markers = nullptr;
    GameManager* director = nullptr;
    RecordingUI* ui = nullptr;
    GamePlayScreen* screen = nullptr;
    CountingCamera* camera = nullptr;
    DebugLogMessages* logger = nullptr;

    // Needs a live engine, and stores type and network mode in the shared profile, where FakeSetup
    // reads the type later. It only wires objects together: players and ball do not exist yet when
    // it returns.
    explicit MatchScene(GameType type, int maxMatchScore = 11) {
        PlayerProfile* profile = PlayerProfile::Instance();
        profile->SetGameType(type);
        profile->SetNetworkType(NetworkType::Offline);

        auto* court = engine::GameObject::Create("court");
        rules = court->AddComponent<GameEngine>();
        rules->SetMaxMatchScore(maxMatchScore);
        auto* center = engine::GameObject::Create("center");
        // x = 30 is used by no spot list, so a position taken from the court centre cannot be
        // mistaken for one of them.
        center->transform().SetPosition({30.0f, 0.0f, 0.0f});
        rules->courtCenterPoint = &center->transform();
        // The x values identify list and entry: 1 to 4 are server spots, 11 to 14 Team_A receive
        // spots and 21 to 24 Team_B receive spots. An x of 13, for example, is the first entry of
        // Team_A_Serve_Left_Recieve_Position. Keep new values unique.
        rules->Team_A_Server_Position = Spots({1, 2}, TeamType::Team_A);
        rules->Team_B_Server_Position = Spots({3, 4}, TeamType::Team_B);
        rules->Team_A_Serve_Right_Recieve_Position = Spots({11, 12}, TeamType::Team_A);
        rules->Team_A_Serve_Left_Recieve_Position = Spots({13, 14}, TeamType::Team_A);
        rules->Team_B_Serve_Right_Recieve_Position = Spots({21, 22}, TeamType::Team_B);
        rules->Team_B_Serve_Left_Recieve_Position = Spots({23, 24}, TeamType::Team_B);
        markers = court->AddComponent<ServeMarkerObjects>();
        markers->Team_A_Serve_OutsidePositions = Markers("A outside");
        markers->Team_B_Serve_OutsidePositions = Markers("B outside");
        markers->Team_A_Serve_NonServing_Positions = Markers("A non-serving");
        markers->Team_B_Serve_NonServing_Positions = Markers("B non-serving");
        rules->serveMarkers = markers;

        auto* uiObject = engine::GameObject::Create("ui");
        ui = uiObject->AddComponent<RecordingUI>();
        screen = uiObject->AddComponent<GamePlayScreen>();
        ui->gamePlayScreen = screen;
        camera = engine::GameObject::Create("camera")->AddComponent<CountingCamera>();

        auto* directorObject = engine::GameObject::Create("director");
        logger = directorObject->AddComponent<DebugLogMessages>();
        logger->showLogMessages = true;
        director = directorObject->AddComponent<GameManager>();
        // The director's references are all assigned before a test runs its first frame, so its
        // start finds them in place.
        director->engine = rules;
        director->uiManager = ui;
        director->cameraManager = camera;
        director->debugLogMessages = logger;
        // The lambda runs when the director uses the template, not here, and adds the set-up to
        // whatever root object it is given.
        director->singlePlayerGameTemplate = {"offline set-up", [](engine::GameObject& root) { root.AddComponent<FakeSetup>(); }};
    }

    // Null until the director's gameSettings is a FakeSetup. player() dereferences the result
    // unchecked, so run a frame before calling it.
    FakeSetup* setup() const { return dynamic_cast<FakeSetup*>(director->gameSettings); }
    FakePlayer* player(TeamType team, int server = 1) const { return setup()->Player(team, server); }

    static std::vector<engine::Transform*> Spots(std::initializer_list<float> xs, TeamType half) {
        std::vector<engine::Transform*> spots;
        for (float x : xs) {
            auto* node = engine::GameObject::Create("spot");
            node->transform().SetPosition(Court::Spot(x, half));
            spots.push_back(&node->transform());
        }
        return spots;
    }
    // Two markers a list, like the two spots in each position list, with the index in the name.
    static std::vector<engine::GameObject*> Markers(const std::string& name) {
        return {engine::GameObject::Create(name + " 0"), engine::GameObject::Create(name + " 1")};
    }
};

// A subscription that ends with the test, whatever happens in between.
template <class... Args>
class Listen {
public:
    // Holds the event by reference, so the event must outlive this object. Destruction removes the
    // handler even when a failed ASSERT returns early from the test, so captured locals are not
    // called after they are gone.
    Listen(HubEvent<Args...>& event, std::function<void(Args...)> handler) : event_(event), id_(event.Add(std::move(handler))) {}
    ~Listen() { event_.Remove(id_); }
    // A copy would hold the same id, and the first of the two to be destroyed would end the
    // subscription for both.
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;

private:
    HubEvent<Args...>& event_;
    typename HubEvent<Args...>::HandlerId id_;
};

}  // namespace match_doubles
