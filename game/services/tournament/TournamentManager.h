#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JsonRecord.h"
#include "game/base/vocabulary/HubEvent.h"
#include "game/services/rest/TournamentRecords.h"

class TournamentSocketManager;
class TournamentUIManager;

// The player's way through an eight-player knock-out tournament: asks the backend for a
// tournament, keeps its record, passes bracket updates on, and starts each match in the
// online room both opponents name after their pairing. A single instance across scene
// changes, keeping its socket.
class TournamentManager : public engine::Component {
public:
    static inline TournamentManager* Instance = nullptr;

    TournamentSocketManager* TournamentSocketManager_Instance = nullptr;
    TournamentUIManager* TournamentUIManager_Instance = nullptr;
    TournamentGame::TournamentData CurrentTournamentData_Ref;
    HubEvent<const TournamentGame::TournamentData&> onTournamentDataUpdated{"onTournamentDataUpdated"};

    // Raised with the stage the local player has just gone through without playing it:
    // its opponent left the tournament or never came to the match (a walkover).
    HubEvent<const std::string&> onWalkover{"onTournamentWalkover"};

    void StartTournament();
    void StartMatch(const std::string& match_type);
    // The stage of the match last started; empty before the first.
    const std::string& StageInPlay() const { return stageInPlay_; }
    // Reports the won match of `stage` to the tournament server; false without a connection.
    bool ReportMatchWon(const std::string& stage);
    // The list of a stage ("QF", "SF", "FF") of a tournament record; nothing for another stage.
    static const std::vector<TournamentGame::TournamentPlayer>* StageList(const TournamentGame::TournamentData& data,
                                                                       const std::string& stage);
    // The entry of a player in a list, or nothing.
    static const TournamentGame::TournamentPlayer* EntryOf(const std::vector<TournamentGame::TournamentPlayer>& list,
                                                           int userId);
    // The stage after a won match of `stage`; the final stays the final.
    static std::string NextStage(const std::string& stage);
    void SetTournamentData(const TournamentGame::TournamentData& data) { CurrentTournamentData_Ref = data; }
    const TournamentGame::TournamentData& GetTournamentData() const { return CurrentTournamentData_Ref; }
    void UpdateTournamentPlayers(const std::vector<TournamentGame::TournamentPlayer>& playersList);

    // "room_name_{0}_{1}" with the user ids of the local player's pairing in the stage's list,
    // in list order; nothing when the player or the pairing's second entry is missing.
    std::optional<std::string> MatchRoomName(const std::string& match_type) const;

    template <class T>
    static std::string ConvertToJson(const T& record) {
        return engine::json::Write(record);
    }
    template <class T>
    static std::optional<T> ConvertToClass(const std::string& json) {
        return engine::json::Read<T>(json);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RequestTournament();
    void TakeWalkover();

    std::string stageInPlay_;
    // The last stage the player has gone through, by a won match or a walkover.
    std::string stageDecided_;
};
