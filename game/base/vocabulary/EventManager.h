#pragma once
#include <glm/glm.hpp>

#include "engine/net/rooms/Value.h"

#include "game/base/vocabulary/GameType.h"
#include "game/base/vocabulary/HubEvent.h"
#include "game/base/vocabulary/HubQuery.h"
#include "game/base/vocabulary/TeamType.h"

namespace engine {
class Transform;
namespace rooms {
struct Player;
}
}  // namespace engine

class IBall;
class IPlayerController;

// A member of the room as the room service reports it; null when the local player itself left.
using ServicePlayerHandle = const engine::rooms::Player*;

// The static hub through which the parts of a match talk. Subscribers add their handler
// when enabled and remove it when disabled; everything runs on the main thread.
class EventManager {
public:
    EventManager() = delete;

    static inline HubEvent<> resetPlayer{"resetPlayer"};
    static inline HubEvent<TeamType> ballHitByTeam{"ballHitByTeam"};
    // Team, server-or-receiver position, other-player position.
    static inline HubEvent<TeamType, glm::vec3, glm::vec3> setPlayerPositionOnStartRally{"setPlayerPositionOnStartRally"};
    static inline HubEvent<TeamType> onBallMissed{"onBallMissed"};
    static inline HubEvent<TeamType> onBallOutSide{"onBallOutSide"};
    static inline HubEvent<TeamType> onKitchenAreaVolleyFoul{"onKitchenAreaVolleyFoul"};
    static inline HubEvent<> onCheckTwoBounceRule{"onCheckTwoBounceRule"};
    static inline HubEvent<> onTwoBounceRuleStart{"onTwoBounceRuleStart"};
    static inline HubEvent<> onTwoBounceRuleEnd{"onTwoBounceRuleEnd"};
    static inline HubEvent<> onBallMidWayDetected{"onBallMidWayDetected"};
    // Serving team, server number, Team A score, Team B score, game type.
    static inline HubEvent<TeamType, int, int, int, GameType> onScoreUpdated{"onScoreUpdated"};
    // The online session (home scene): the room service's callbacks, forwarded by PhotonManager.
    static inline HubEvent<> onPhotonConnected_Call{"onPhotonConnected_Call"};
    static inline HubEvent<> onMasterConnected{"onMasterConnected"};
    // The local player; whether the local client is the master client.
    static inline HubEvent<ServicePlayerHandle, bool> onJoined_Room{"onJoined_Room"};
    static inline HubEvent<> onJoined_RoomFailed{"onJoined_RoomFailed"};
    static inline HubEvent<> onJoined_RandomRoomFailed{"onJoined_RandomRoomFailed"};
    static inline HubEvent<ServicePlayerHandle, bool> onPhotonPlayer_EnterRoom{"onPhotonPlayer_EnterRoom"};
    static inline HubEvent<ServicePlayerHandle, bool> onPhotonPlayer_LeftRoom{"onPhotonPlayer_LeftRoom"};
    static inline HubEvent<> onDisconnected{"onDisconnected"};
    // The room properties that changed.
    static inline HubEvent<const engine::rooms::Properties&> onPhotonRoomPropertiesUpdated{"onPhotonRoomPropertiesUpdated"};
    // Maximum players: 2 singles, 4 doubles.
    static inline HubEvent<int> onSinglesGameStart_FromMainMenu{"onSinglesGameStart_FromMainMenu"};
    static inline HubEvent<TeamType, engine::Transform*> onSettingCamera{"onSettingCamera"};
    static inline HubEvent<IPlayerController*> onPlayerInstantiated{"onPlayerInstantiated"};
    static inline HubEvent<IBall*> onBallInstantiated{"onBallInstantiated"};

    static inline HubQuery<engine::Transform*> GetCourtCenterTransform;

    // The court centre, or null while no director is enabled.
    static engine::Transform* GetCourtCenterPoint() { return GetCourtCenterTransform.Ask(); }
};
