#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "game/base/vocabulary/GameType.h"
#include "game/base/vocabulary/IMatchRoster.h"
#include "game/base/vocabulary/RoomType.h"
#include "game/base/vocabulary/TeamType.h"

class IBall;
class IPlayerController;
class PlayerDoubleJoystickInput;

// One match set-up (offline or online); the match director holds exactly one.
class IGameSettings : public IMatchRoster {
public:
    virtual ~IGameSettings() = default;

    virtual IBall* GetBall_Ref() const = 0;
    virtual void SetBall_Ref(IBall* ball) = 0;
    virtual PlayerDoubleJoystickInput* GetJoystickMovementController() const = 0;
    virtual void SetJoystickMovementController(PlayerDoubleJoystickInput* controls) = 0;

    // Creates players, controls and ball and starts the match.
    virtual void InitializeGame() = 0;
    virtual void InstantiateAimPrecision(IPlayerController* player, std::function<void()> callback) = 0;
    virtual void InstantiatePlayer(bool isBotPlayer, const std::string& characterShortCode,
                                   std::function<void(IPlayerController*)> callback) = 0;
    virtual glm::vec3 CalculatePlayerInstantiatePosition(GameType gameType, TeamType teamType, int serverNo) = 0;
    virtual void InstantiateControls(IPlayerController* player) = 0;
    virtual void InstantiateBall() = 0;
    // First player whose character short code matches, or null.
    virtual IPlayerController* GetPlayer(const std::string& shortCode) = 0;
    // Leaves the match and returns to the home scene.
    virtual void LeaveGame() = 0;
    // The kind of room the match is played in: only a match in a tournament room counts
    // for the tournament, whatever the profile's room type says.
    virtual RoomType PlayedInRoomType() const { return RoomType::Normal; }
    // Whether this client rules on rally endings and starts the rallies (offline always;
    // online the master client only).
    virtual bool DecidesRallies() const { return true; }
};
