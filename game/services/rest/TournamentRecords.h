#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace TournamentGame {

// One player's entry in one stage of a tournament.
struct TournamentPlayer {
    int id = 0;
    int user_id = 0;
    int bracket_id = 0;
    int tournament_id = 0;
    std::optional<std::string> name;
    std::optional<std::string> image;
    std::optional<std::string> type;
    std::optional<std::string> status;
};
JSON_RECORD(TournamentPlayer, id, user_id, bracket_id, tournament_id, name, image, type, status)

// One tournament; also the argument of every tournament socket message.
struct TournamentData {
    int id = 0;
    std::optional<std::string> name;
    std::optional<std::string> status;
    int players_count = 0;
    std::optional<TournamentPlayer> me;
    std::vector<TournamentPlayer> qf_players;
    std::vector<TournamentPlayer> sf_players;
    std::vector<TournamentPlayer> ff_players;
};
JSON_RECORD(TournamentData, id, name, status, players_count, me, qf_players, sf_players, ff_players)

// The answer of "start-tournament".
struct TournamentRoot {
    bool status = false;
    std::optional<std::string> message;
    std::optional<TournamentData> data;
};
JSON_RECORD(TournamentRoot, status, message, data)

}  // namespace TournamentGame
