#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/services/rest/TournamentRecords.h"

// The tournament's small UI controller: the loading panel and the way to the match-up screen.
class TournamentUIManager : public engine::Component {
public:
    void ShowLoadingPanel();
    void HideLoadingPanel();
    void ShowTournamentBracketsScreen();
    void AddPlayersInQuaterFinals(const std::vector<TournamentGame::TournamentPlayer>&) {}
};
