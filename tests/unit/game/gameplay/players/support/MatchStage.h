/*
 * Links a director, a rules engine, stub settings and the two-stick controls around the player and
 * ball of PlayerFixture. Construction follows the order of the bases: first the global input,
 * screen and behaviour set-up, then the fixture, then the stage, which ends with one frame. Tests
 * steer a match through the shared pointers and HandBallToServer. Input is cleared at both ends,
 * so nothing held down carries over to another test.
 */
#pragma once
// A character and the real ball on a stage with a match director whose set-up hands out the
// ball and the local controls, so the state behaviours, inputs, bot and autopilot run as in
// a match. The director and rules engine stay switched off: tests play their part.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"
#include "game/gameplay/players/input/TwoStickControls.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/behaviours/PlayerStateBehaviours.h"
#include "game/match/director/GameManager.h"
#include "tests/unit/game/gameplay/players/support/PlayerFixture.h"

// Answers the settings interface from three plain fields that the stage fills in. The calls that
// would start, populate or leave a game do nothing, and GetPlayer returns null for each id even
// when the list has players.
class StageSettings : public engine::Component, public IGameSettings {
public:
    IBall* ball = nullptr;
    PlayerDoubleJoystickInput* controls = nullptr;
    std::vector<IPlayerController*> players;

    IBall* GetBall_Ref() const override { return ball; }
    void SetBall_Ref(IBall* b) override { ball = b; }
    PlayerDoubleJoystickInput* GetJoystickMovementController() const override { return controls; }
    void SetJoystickMovementController(PlayerDoubleJoystickInput* c) override { controls = c; }
    void InitializeGame() override {}
    // Calls back at once without creating anything, so a caller waiting for the aim goes on in the
    // same call. InstantiatePlayer, in contrast, never calls back.
    void InstantiateAimPrecision(IPlayerController*, std::function<void()> callback) override { callback(); }
    void InstantiatePlayer(bool, const std::string&, std::function<void(IPlayerController*)>) override {}
    glm::vec3 CalculatePlayerInstantiatePosition(GameType, TeamType, int) override { return glm::vec3(0.0f); }
    void InstantiateControls(IPlayerController*) override {}
    void InstantiateBall() override {}
    IPlayerController* GetPlayer(const std::string&) override { return nullptr; }
    std::vector<IPlayerController*> GetPlayerControllerList() override { return players; }
    void LeaveGame() override {}
};

// A base class of its own, so that this work is done before the PlayerFixture constructor runs:
// bases are built in the order they are listed.
struct BehavioursRegistered {
    BehavioursRegistered() {
        engine::Input::Reset();
        // A fixed screen size keeps pixel positions the same on each run.
        engine::Screen::SetSize(1920, 1080);
        PlayerStateBehaviours::Register();
    }
};

class MatchStage : public BehavioursRegistered, public PlayerFixture {
protected:
    MatchStage() {
        engine::GameObject* directorObject = engine::GameObject::Create("Director");
        director = directorObject->AddComponent<GameManager>();
        rules = directorObject->AddComponent<GameEngine>();
        settings = directorObject->AddComponent<StageSettings>();
        // Switched off before the first frame runs, so neither gets a per-frame update, while
        // their methods and fields can still be used directly.
        director->SetEnabled(false);
        rules->SetEnabled(false);
        director->engine = rules;
        director->gameSettings = settings;
        settings->ball = ball;
        settings->players.push_back(player);
        rules->SetServingPlayer_Ref(player);

        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::ui::Canvas>();
        controls = TwoStickControls::Build(canvasObject->transform());
        // Ties the sticks to the player. A test can call it again to point them at another
        // character.
        controls->Initialize(player);
        settings->controls = controls;
        // Lets the new components and the canvas go through one frame before a test looks up
        // positions or injects input.
        Frames(1);
    }
    ~MatchStage() override { engine::Input::Reset(); }

    // The server holds the ball, as after every rally.
    void HandBallToServer(PlayerController* server) {
        // SetBallParent is not told who serves, so the serving player and flag are set first and
        // the ball is out of play before it is attached.
        rules->SetServingPlayer_Ref(server);
        server->SetIsServing(true);
        ball->SetIsPlaying(false);
        ball->SetBallParent();
    }

    // Plain pointers to components owned by their game objects; the stage never deletes them.
    GameManager* director = nullptr;
    GameEngine* rules = nullptr;
    StageSettings* settings = nullptr;
    PlayerDoubleJoystickInput* controls = nullptr;
};
