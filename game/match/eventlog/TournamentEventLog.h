#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/services/rest/TournamentRecords.h"

// Writes the tournament's events into the event log (--event-log): every received
// tournament event with the stage lists' sizes, every match started, every win reported.
// Lives for the whole run.
class TournamentEventLog : public engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnReceived(const std::string& name, const TournamentGame::TournamentData& data);
    void OnMatchStarted(const std::string& room, const std::string& stage);
    void OnGameWonSent(const std::string& stage);
};
