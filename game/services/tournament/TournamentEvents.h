#pragma once
#include <string>

#include "game/base/vocabulary/HubEvent.h"
#include "game/services/rest/TournamentRecords.h"

// What happens in a tournament, for whoever keeps a record of it (the event log): every
// received tournament event with the tournament as it then stands, every match started
// in a tournament room, and every won match reported.
class TournamentEvents {
public:
    TournamentEvents() = delete;

    static inline HubEvent<const std::string&, const TournamentGame::TournamentData&> onReceived{"onTournamentReceived"};
    // Room name, stage.
    static inline HubEvent<const std::string&, const std::string&> onMatchStarted{"onTournamentMatchStarted"};
    // Stage.
    static inline HubEvent<const std::string&> onGameWonSent{"onTournamentGameWonSent"};
};
