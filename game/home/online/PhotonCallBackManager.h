#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/rooms/Messages.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/SeatData.h"

class DebugLogMessages;

// Quick-match rooms: joins a random room or creates one for a singles or doubles match,
// gives every player a seat, derives the local player's team from its seat, publishes
// the seat map when the room is full and then loads the play scene on every client.
// Every client takes its seat and team from the published seat map, so seats stay unique
// even when someone left while the room was filling.
class PhotonCallBackManager : public engine::Component {
public:
    std::vector<int> SeatNoList{1, 2, 3, 4};
    std::vector<SeatData> mappedSeatNoList;
    engine::rooms::TypedLobby randomRoom{"random", engine::rooms::LobbyType::Default};
    DebugLogMessages* debugLogMessages = nullptr;

    void CreateRoom(int maxPlayers);
    engine::rooms::RoomOptions GetRoomOptions(const std::string& roomName, int maxPlayers) const;
    void OnJoinedRandomRoom_Callback(ServicePlayerHandle player, bool isMasterPlayer);
    void CalculateTeamViaGameTypeAndSeatNo();
    void OnPhotonPlayerEnterRoom_Callback(ServicePlayerHandle newPlayer, bool isMasterPlayer);
    void OnPhotonPlayerLeftRoom_Callback(ServicePlayerHandle otherPlayer, bool isMasterPlayer);
    void AddJsonToRoomProperties(const std::string& json);
    std::optional<std::string> GetJsonFromRoomProperties() const;
    void OnPhotonRoomPropertiesUpdated(const engine::rooms::Properties& propertiesThatChanged);

    // The match-point score quick-match rooms are matched on (0: the court's own value).
    static int RoomMaxScore();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMasterConnected();
    void OnMasterClientSwitched(const engine::rooms::Player& newMaster);
    void GiveFirstFreeSeat(const std::string& userId);
    void PublishSeatMapIfFull();
    // Takes the local player's seat and team from the published seat map.
    bool AdoptPublishedSeat();
    void LogLine(const std::string& line) const;

    int pendingMaxPlayers_ = 0;
};
