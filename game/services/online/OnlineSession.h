#pragma once
#include <optional>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/rooms/RoomClient.h"
#include "game/base/vocabulary/HubEvent.h"

namespace engine {
class GameObject;
}

// The connection to the room service, kept for the whole run across scene changes. It
// drives the room client from the engine's frame (dispatch at the start, streams at the
// end), builds every networked object from the template named by its resource path, and
// reports the service's callbacks as events that the scene components subscribe to while
// they are enabled.
class OnlineSession {
public:
    static OnlineSession& Instance();

    engine::rooms::RoomClient& Client() { return client_; }

    // Hooks the client into the running engine's frame (once per engine).
    void AttachToEngine();
    // Connects to the configured address as this user, with the room ticket that proves it
    // (empty: none), unless already connected or connecting.
    bool Connect(const std::string& userId, const std::string& ticket = {});
    bool IsMasterClient() const { return client_.IsMasterClient(); }
    std::int32_t LocalActorNumber() const { return client_.LocalActorNumber(); }
    int RoomPlayerCount() const;
    // The match-point score the current room was made for (its creator's setting), or
    // nothing when it names none.
    std::optional<std::int32_t> RoomMaxScore() const;

    // Loads a scene with incoming messages held back until it has loaded and run its first
    // frame, so that calls and objects meant for the new scene are not dispatched into the
    // old one, nor into the new one before its components have started.
    void LoadSceneHoldingMessages(int sceneIndex);

    // The match clock in milliseconds: the same time base on every client of a room.
    double MatchClockMs() const;

    // Why online play cannot start: the last attempt to reach the room service failed, in
    // the player's words. Nothing while connected, or before the first attempt has ended.
    const std::optional<std::string>& UnavailableReason() const { return unavailableReason_; }

    // Kept from the end of an online match that was lost with the connection (not finished)
    // until the home scene has told the player.
    void NoteMatchLost(std::string why) { lostMatchReason_ = std::move(why); }
    const std::optional<std::string>& LostMatchReason() const { return lostMatchReason_; }
    void ForgetLostMatch() { lostMatchReason_.reset(); }

    // The stream send rate (updates per second, the setting rooms.send_rate, 20 by default).
    static int SendRate();
    // How long the service may stay silent before the connection counts as lost (the
    // setting rooms.peer_timeout_ms, 10 s by default, as the service's own).
    static std::uint32_t PeerTimeoutMs();

    // Connects again as the user the service knew, with a fresh room ticket where the
    // backend issues them, after the connection was lost. Nothing while a connection or a
    // ticket request is under way.
    void Reconnect();
    bool ReconnectUnderWay() const { return fetchingTicket_; }

    HubEvent<> connectedToMaster{"connectedToMaster"};
    HubEvent<> joinedLobby{"joinedLobby"};
    HubEvent<> joinedRoom{"joinedRoom"};
    HubEvent<engine::rooms::ReturnCode, const std::string&> createRoomFailed{"createRoomFailed"};
    HubEvent<engine::rooms::ReturnCode, const std::string&> joinRoomFailed{"joinRoomFailed"};
    HubEvent<engine::rooms::ReturnCode, const std::string&> joinRandomFailed{"joinRandomFailed"};
    HubEvent<const engine::rooms::Player&> playerEntered{"playerEntered"};
    HubEvent<const engine::rooms::Player&> playerLeft{"playerLeft"};
    HubEvent<const engine::rooms::Player&> masterClientSwitched{"masterClientSwitched"};
    HubEvent<const engine::rooms::Properties&> roomPropertiesUpdated{"roomPropertiesUpdated"};
    HubEvent<> leftRoom{"leftRoom"};
    HubEvent<engine::rooms::DisconnectReason> disconnected{"disconnected"};

private:
    OnlineSession();
    void BuildNetworkedObject(engine::rooms::NetworkView& view);

    engine::rooms::RoomClient client_;
    std::optional<std::string> unavailableReason_;
    std::optional<std::string> lostMatchReason_;
    std::uint64_t attachedEngine_ = 0;
    int resumeHandler_ = 0;
    int framesUntilResume_ = 0;
    bool fetchingTicket_ = false;
};
