/*
 * Turns three tournament notifications into one JSON line each. The component listens while it is
 * enabled and removes the same three handlers when it is disabled. A handler starts its line with
 * Line, adds its own members and passes the dumped text to EventLogFile, keeping no state between
 * calls.
 */
#include "game/match/eventlog/TournamentEventLog.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/match/eventlog/EventLogFile.h"
#include "game/services/tournament/TournamentEvents.h"

namespace {
// Ordered JSON keeps members in the order they are added, so the time, frame and event name lead
// the line and the caller's members follow.
nlohmann::ordered_json Line(const char* event) {
    nlohmann::ordered_json line;
    line["t"] = engine::Time::timeAsDouble();
    line["frame"] = engine::Time::frameCount();
    line["event"] = event;
    return line;
}
}  // namespace

// The object has to outlast scene loads, or the log would stop with the scene that created it.
void TournamentEventLog::Awake() { engine::DontDestroyOnLoad(&gameObject()); }

void TournamentEventLog::OnEnable() {
    TournamentEvents::onReceived.Add(this, &TournamentEventLog::OnReceived);
    TournamentEvents::onMatchStarted.Add(this, &TournamentEventLog::OnMatchStarted);
    TournamentEvents::onGameWonSent.Add(this, &TournamentEventLog::OnGameWonSent);
}

void TournamentEventLog::OnDisable() {
    TournamentEvents::onReceived.Remove(this, &TournamentEventLog::OnReceived);
    TournamentEvents::onMatchStarted.Remove(this, &TournamentEventLog::OnMatchStarted);
    TournamentEvents::onGameWonSent.Remove(this, &TournamentEventLog::OnGameWonSent);
}

void TournamentEventLog::OnReceived(const std::string& name, const TournamentGame::TournamentData& data) {
    auto line = Line("tournament");
    line["name"] = name;
    // The stage is read from the profile when the event arrives; the two handlers below are handed
    // theirs.
    line["stage"] = PlayerProfile::Instance()->GetTournamentMatchType();
    // Sizes only, not the players: lists of 8, 4 and 2 entries are logged as 8, 4 and 2.
    line["qf"] = data.qf_players.size();
    line["sf"] = data.sf_players.size();
    line["ff"] = data.ff_players.size();
    EventLogFile::WriteLine(line.dump());
}

void TournamentEventLog::OnMatchStarted(const std::string& room, const std::string& stage) {
    auto line = Line("tournamentMatch");
    line["room"] = room;
    line["stage"] = stage;
    EventLogFile::WriteLine(line.dump());
}

void TournamentEventLog::OnGameWonSent(const std::string& stage) {
    auto line = Line("gameWon");
    line["stage"] = stage;
    EventLogFile::WriteLine(line.dump());
}
