#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/socketio/SocketIoClient.h"
#include "game/base/vocabulary/HubEvent.h"
#include "game/services/rest/TournamentRecords.h"

class TournamentManager;

// The tournament server's Socket.IO connection: announces the player with "joining",
// receives the brackets as the tournament advances and reports each won match with
// "game_won". Received events are handled on the main thread, once a frame; the
// connection's own callbacks post their work there.
class TournamentSocketManager : public engine::Component {
public:
    static constexpr const char* TOURNAMENT = "tournament";
    static constexpr const char* TOURNAMENT_JOINING = "joining";
    static constexpr const char* TOURNAMENT_LEAVING = "tournament_upd";
    static constexpr const char* TOURNAMENT_GAME_WON = "game_won";
    static constexpr const char* TOURNAMENT_SEMI_FINAL_PLAYERS = "sf_update";
    static constexpr const char* TOURNAMENT_FINAL_PLAYERS = "ff_update";
    static constexpr const char* TOURNAMENT_ENDS = "tournament_end";

    ~TournamentSocketManager() override;

    TournamentManager* tournamentManager = nullptr;
    std::unique_ptr<engine::net::SocketIoClient> socket;

    // What the screens do about the connection: show the match-up screen once connected,
    // hide the loading panel when it ends, clear the quarter-final slots when someone left.
    HubEvent<> onConnected{"onTournamentConnected"};
    HubEvent<> onDisconnected{"onTournamentDisconnected"};
    HubEvent<> onPlayerLeft{"onTournamentPlayerLeft"};

    void ConnectSocket();
    // False without a connection to send it on.
    virtual bool EmitGameWonStatus(const std::string& gametype);
    void LeaveTournament();

    // The tournament server's address: the setting tournament.url, by default the backend's.
    static std::string ServerAddress();
    // "{base}_{tournament id}".
    static std::string EventName(const std::string& base, int tournamentId);
    // Applies one received event to the current tournament (main thread).
    void HandleEvent(const std::string& name, const nlohmann::ordered_json& arguments);

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Post(std::function<void()> work);
    void OnSocketConnected();

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};
