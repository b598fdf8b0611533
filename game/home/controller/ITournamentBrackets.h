#pragma once
#include <vector>

#include "game/services/rest/TournamentRecords.h"

// The tournament match-up screen's bracket, as the UI controller fills it: the screen lives
// in a folder above the controller and implements this.
class ITournamentBrackets {
public:
    virtual ~ITournamentBrackets() = default;
    virtual void AddPlayersInQuaterFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) = 0;
    virtual void AddPlayersInSemiFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) = 0;
    virtual void AddPlayersInFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) = 0;
    virtual void ShowTournamentWinner(const TournamentGame::TournamentPlayer& player) = 0;
    virtual void HideLeavingPlayers() = 0;
};
