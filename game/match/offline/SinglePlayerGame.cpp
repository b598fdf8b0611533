/*
 * Runs an offline singles match from setup through its rally events. InitializeGame empties the
 * player list, starts a task that waits on it, then builds the local player with controls and a
 * bot; onPlayerInstantiated events fill the list. When the count reaches PlayersPerMatch, the task
 * has the rules engine settle the server, creates the ball and starts the first rally. From then
 * on the handlers subscribed in OnEnable pass rally events to GameManager. The component has to be
 * enabled before players are created, or their events are missed and the wait does not end.
 */
#include "game/match/offline/SinglePlayerGame.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/base/vocabulary/PlayerStateData.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/gameplay/players/appearance/PlayerTextureUpdate.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/director/ControlsVisibility.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/PlayableCharacter.h"

namespace {

// LeaveGame loads the scene by this number, so it has to stay in step with the engine's scene
// order.
constexpr int HomeSceneIndex = 0;

IPlayerController* ControllerOf(engine::GameObject* object) {
    return object ? object->GetComponentInChildren<IPlayerController>(true) : nullptr;
}

// The result points into the list, so it holds only while that list is not changed. With duplicate
// codes the first entry wins.
const CharacterTemplate* FindCharacter(const std::vector<CharacterTemplate>& list, const std::string& shortCode) {
    for (const auto& candidate : list)
        if (candidate.characterShortCode == shortCode) return &candidate;
    return nullptr;
}

}  // namespace

void SinglePlayerGame::OnEnable() {
    EventManager::onPlayerInstantiated.Add(this, &SinglePlayerGame::OnPlayerInstantiated);
    EventManager::onBallMissed.Add(this, &SinglePlayerGame::OnBallMissed);
    EventManager::onBallOutSide.Add(this, &SinglePlayerGame::OnBallOutSide);
    EventManager::onKitchenAreaVolleyFoul.Add(this, &SinglePlayerGame::OnKitchenAreaVolleyFoul);
    EventManager::onCheckTwoBounceRule.Add(this, &SinglePlayerGame::OnCheckTwoBounceRule);
    EventManager::onTwoBounceRuleStart.Add(this, &SinglePlayerGame::OnTwoBounceRuleStart);
    EventManager::onTwoBounceRuleEnd.Add(this, &SinglePlayerGame::OnTwoBounceRuleEnd);
}

// Mirrors OnEnable entry by entry: a handler added there and not removed here would still be
// called while the component is disabled.
void SinglePlayerGame::OnDisable() {
    EventManager::onPlayerInstantiated.Remove(this, &SinglePlayerGame::OnPlayerInstantiated);
    EventManager::onBallMissed.Remove(this, &SinglePlayerGame::OnBallMissed);
    EventManager::onBallOutSide.Remove(this, &SinglePlayerGame::OnBallOutSide);
    EventManager::onKitchenAreaVolleyFoul.Remove(this, &SinglePlayerGame::OnKitchenAreaVolleyFoul);
    EventManager::onCheckTwoBounceRule.Remove(this, &SinglePlayerGame::OnCheckTwoBounceRule);
    EventManager::onTwoBounceRuleStart.Remove(this, &SinglePlayerGame::OnTwoBounceRuleStart);
    EventManager::onTwoBounceRuleEnd.Remove(this, &SinglePlayerGame::OnTwoBounceRuleEnd);
}

void SinglePlayerGame::InitializeGame() {
    // These hooks are shared and can be called after the controls are destroyed, hence the IsAlive
    // test before the pointer is used. They capture nothing, so they do not depend on this
    // component either.
    ControlsVisibility::apply = [](PlayerDoubleJoystickInput* controls, bool visible) {
        if (!engine::Engine::Current().IsAlive(static_cast<const engine::Component*>(controls))) return;
        if (visible) controls->Show();
        else controls->Hide();
    };
    ControlsVisibility::shown = [](PlayerDoubleJoystickInput* controls) {
        return engine::Engine::Current().IsAlive(static_cast<const engine::Component*>(controls)) &&
               controls->gameObject().activeSelf();
    };
    // Cleared before the wait starts and before any player is built: an entry left from an earlier
    // match would count towards this one and could start it with a player missing.
    instantiatedPlayersList.clear();
    StartTask(WaitUntilAllPlayersInstantiated());

    PlayerProfile* profile = PlayerProfile::Instance();
    // An offline match always seats the local player on Team A, facing the bot on Team B;
    // an earlier online match may have left the profile on Team B.
    profile->SetTeamType(TeamType::Team_A);

    // The callback runs inside InstantiatePlayer, once the character exists. Initialize comes
    // before the controls are created, so the sticks are bound to a player that already has its
    // state and place.
    InstantiatePlayer(false, profile->GetSelectedCharacter(), [this, profile](IPlayerController* player) {
        if (!player) return;
        ::PlayerStateData state;
        state.playerSpeed = PlayerSpeed;
        // Initialize takes a whole state, so the number the character already carries is copied
        // into it.
        state.ballServerNumber = player->BallServerNo();
        state.outfitShortCode = profile->GetSelectedOutfit();
        state.paddleShortCode = profile->GetSelectedPaddle();
        state.teamType = profile->GetTeamType();
        glm::vec3 position = CalculatePlayerInstantiatePosition(GameType::Singles, state.teamType, 1);
        player->Initialize(state, position);
        if (player->MyAimPrecision()) player->MyAimPrecision()->Initialize();
        InstantiateControls(player);
    });

    InstantiatePlayer(true, "", [this](IPlayerController* bot) {
        if (!bot) return;
        ::PlayerStateData state;
        state.playerSpeed = botPlayerSpeed;
        state.ballServerNumber = bot->BallServerNo();
        // A bot without this component keeps the state's default outfit and paddle codes.
        if (PlayerTextureUpdate* look = bot->GetPlayerTextureUpdate()) {
            // Never the local player's kit: the two must be told apart across the court.
            state.outfitShortCode = look->GetRandomOutfitNameOtherThan(PlayerProfile::Instance()->GetSelectedOutfit());
            state.paddleShortCode = look->GetRandomPaddleName();
        }
        state.teamType = TeamType::Team_B;
        glm::vec3 position = CalculatePlayerInstantiatePosition(GameType::Singles, TeamType::Team_B, 1);
        bot->Initialize(state, position);
        if (bot->MyAimPrecision()) bot->MyAimPrecision()->Initialize();
    });
}

engine::Task SinglePlayerGame::WaitUntilAllPlayersInstantiated() {
    // Only OnPlayerInstantiated adds to the list, so the match start hangs on those events, not on
    // InstantiatePlayer returning.
    co_await engine::WaitUntil{[this] { return instantiatedPlayersList.size() == PlayersPerMatch; }};
    GameManager* director = GameManager::instance;
    if (!director || !director->engine) {
        engine::Log::Error("the offline match has no rules engine to start");
        co_return;
    }
    // The server is elected and the serve rule checked first, so both are settled when the ball
    // appears and the rally begins.
    director->engine->ElectFirstServerInTeam();
    director->engine->VerifyServeRule();
    InstantiateBall();
    director->StartFirstRally();
    // This comes back to the class's own OnTwoBounceRuleStart, which hands it to GameManager, and
    // reaches the event's other listeners too.
    EventManager::onTwoBounceRuleStart.Raise();
}

void SinglePlayerGame::InstantiatePlayer(bool isBotPlayer, const std::string& characterShortCode,
                                         std::function<void(IPlayerController*)> callback) {
    const CharacterTemplate* chosen = nullptr;
    if (isBotPlayer) {
        // An empty list has no element to index, so it leaves chosen null and ends in the error
        // below.
        if (!botPlayersList.empty())
            chosen = &botPlayersList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(botPlayersList.size())))];
    } else {
        // Choose is given a test for which codes have a template here; the code it returns is then
        // looked up in the same list.
        const std::string playable = PlayableCharacter::Choose(
            characterShortCode, [this](const std::string& code) { return FindCharacter(singlePlayersList, code) != nullptr; });
        chosen = FindCharacter(singlePlayersList, playable);
    }
    if (!chosen) {
        engine::Log::Error(isBotPlayer ? std::string("no bot character to play against")
                                       : "no playable character \"" + characterShortCode + "\"");
        // Leaves without calling the callback, so nothing is initialized for this player.
        return;
    }
    // Built at the origin with the template's rotation; the callback's Initialize passes the real
    // position. The callback receives null when the object has no controller.
    IPlayerController* player = ControllerOf(engine::Instantiate(chosen->tpl, glm::vec3(0.0f), chosen->rotation));
    if (callback) callback(player);
}

// Singles uses the right-hand spot whatever the server number. In another game type, Team B with
// number 2 gets teamB_leftPosition. A spot that is not set gives the origin.
glm::vec3 SinglePlayerGame::CalculatePlayerInstantiatePosition(GameType gameType, TeamType teamType, int serverNo) {
    engine::Transform* spot = nullptr;
    bool right = gameType == GameType::Singles || serverNo == 1;
    if (teamType == TeamType::Team_A) spot = right ? teamA_rightPosition : teamA_leftPosition;
    else if (teamType == TeamType::Team_B) spot = right ? teamB_rightPosition : teamB_leftPosition;
    return spot ? spot->position() : glm::vec3(0.0f);
}

void SinglePlayerGame::InstantiateControls(IPlayerController* player) {
    // Controls are optional: without a template the match goes on with no on-screen sticks and no
    // error.
    if (!controlsTemplate.build) return;
    engine::GameObject* controls = engine::Instantiate(controlsTemplate);
    PlayerDoubleJoystickInput_Ref = controls ? controls->GetComponentInChildren<PlayerDoubleJoystickInput>(true) : nullptr;
    if (PlayerDoubleJoystickInput_Ref) PlayerDoubleJoystickInput_Ref->Initialize(player);
    else engine::Log::Error("the controls template has no two-stick input");
}

void SinglePlayerGame::InstantiateBall() {
    if (!ballTemplate.build) {
        engine::Log::Error("the offline match has no ball template");
        return;
    }
    engine::GameObject* ball = engine::Instantiate(ballTemplate);
    // Stays null if the template carries no IBall, which is why the handlers test it before use.
    Ball_Ref = ball ? ball->GetComponentInChildren<IBall>(true) : nullptr;
}

void SinglePlayerGame::InstantiateAimPrecision(IPlayerController*, std::function<void()>) {}

IPlayerController* SinglePlayerGame::GetPlayer(const std::string& shortCode) {
    for (IPlayerController* player : instantiatedPlayersList)
        if (player->GetPlayeShotCode() == shortCode) return player;
    return nullptr;
}

void SinglePlayerGame::LeaveGame() { engine::Engine::Current().scenes().LoadScene(HomeSceneIndex); }

void SinglePlayerGame::OnPlayerInstantiated(IPlayerController* player) {
    instantiatedPlayersList.push_back(player);
    engine::Log::Info("instantiatedPlayersList count: " + std::to_string(instantiatedPlayersList.size()));
}

// The ball is taken out of play before the director hears of the miss, so whatever the director
// does in response finds a dead ball.
void SinglePlayerGame::OnBallMissed(TeamType team) {
    if (Ball_Ref) Ball_Ref->SetIsPlaying(false);
    if (GameManager::instance) GameManager::instance->BallMissedByTeam(team);
}

void SinglePlayerGame::OnBallOutSide(TeamType team) {
    if (Ball_Ref) Ball_Ref->SetIsPlaying(false);
    if (GameManager::instance) GameManager::instance->BallOutsideByTeam(team);
}

// Unlike a miss or an out, the foul leaves the ball's playing flag untouched here and only informs
// the director.
void SinglePlayerGame::OnKitchenAreaVolleyFoul(TeamType team) {
    if (GameManager::instance) GameManager::instance->KitchAreaVolley_Foul(team);
}

void SinglePlayerGame::OnCheckTwoBounceRule() {
    if (GameManager::instance) GameManager::instance->CheckTwoBounceRule();
}
void SinglePlayerGame::OnTwoBounceRuleStart() {
    if (GameManager::instance) GameManager::instance->TwoBounceRuleStart();
}
void SinglePlayerGame::OnTwoBounceRuleEnd() {
    if (GameManager::instance) GameManager::instance->TwoBounceRuleEnd();
}
