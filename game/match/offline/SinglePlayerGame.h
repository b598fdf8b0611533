/*
 * Holds what an offline match is built from and what the set-up produces. The court spots,
 * templates and character lists are inputs that have to be filled in before InitializeGame. The
 * controls, the ball and the player list are results, which other code reads through
 * IGameSettings. The hub's handlers are private, since they are reached only through the
 * subscriptions made in OnEnable.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/Templates.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/match/offline/CharacterTemplate.h"

namespace engine {
class Transform;
}

// The set-up of an offline match: the local player from the profile's character against
// one bot, the local player's controls and the ball. Forwards the rally endings and the
// two-bounce rule of the event hub to the match director.
class SinglePlayerGame : public engine::Component, public IGameSettings {
public:
    // Speed of the local player, and the bot's too until its own is set.
    static constexpr float PlayerSpeed = 6.0f;
    // The bot's running speed (its difficulty's).
    float botPlayerSpeed = PlayerSpeed;
    // The local player and the bot; the match opens when the list reaches this size.
    static constexpr size_t PlayersPerMatch = 2;

    // Singles uses only the two right-hand spots. A spot left null places the player at the
    // origin.
    engine::Transform* teamA_rightPosition = nullptr;
    engine::Transform* teamA_leftPosition = nullptr;
    engine::Transform* teamB_rightPosition = nullptr;
    engine::Transform* teamB_leftPosition = nullptr;
    engine::Template ballTemplate;
    engine::Template controlsTemplate;
    // Searched by short code for the local player, whereas the bot's list is drawn from at random.
    std::vector<CharacterTemplate> singlePlayersList;
    std::vector<CharacterTemplate> botPlayersList;

    // Null until InstantiateControls has run, and also when the template has no two-stick input.
    PlayerDoubleJoystickInput* PlayerDoubleJoystickInput_Ref = nullptr;
    IBall* Ball_Ref = nullptr;
    // Filled in order of registration by the hub's event and emptied only at the start of
    // InitializeGame.
    std::vector<IPlayerController*> instantiatedPlayersList;

    IBall* GetBall_Ref() const override { return Ball_Ref; }
    void SetBall_Ref(IBall* ball) override { Ball_Ref = ball; }
    PlayerDoubleJoystickInput* GetJoystickMovementController() const override { return PlayerDoubleJoystickInput_Ref; }
    void SetJoystickMovementController(PlayerDoubleJoystickInput* controls) override {
        PlayerDoubleJoystickInput_Ref = controls;
    }

    void InitializeGame() override;
    void InstantiateAimPrecision(IPlayerController* player, std::function<void()> callback) override;
    void InstantiatePlayer(bool isBotPlayer, const std::string& characterShortCode,
                           std::function<void(IPlayerController*)> callback) override;
    glm::vec3 CalculatePlayerInstantiatePosition(GameType gameType, TeamType teamType, int serverNo) override;
    void InstantiateControls(IPlayerController* player) override;
    void InstantiateBall() override;
    IPlayerController* GetPlayer(const std::string& shortCode) override;
    // Returns a copy, so a caller that edits it cannot disturb the count the start waits for; the
    // players pointed to are the same.
    std::vector<IPlayerController*> GetPlayerControllerList() override { return instantiatedPlayersList; }
    void LeaveGame() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A coroutine that uses this component's members after it resumes, so the component has to
    // outlive the wait.
    engine::Task WaitUntilAllPlayersInstantiated();
    void OnPlayerInstantiated(IPlayerController* player);
    void OnBallMissed(TeamType team);
    void OnBallOutSide(TeamType team);
    void OnKitchenAreaVolleyFoul(TeamType team);
    void OnCheckTwoBounceRule();
    void OnTwoBounceRuleStart();
    void OnTwoBounceRuleEnd();
};
