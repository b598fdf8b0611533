#pragma once
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"

// The payload of "game_won": the stage the sender has just won ("QF", "SF" or "FF").
struct TournamentGameWon {
    std::optional<std::string> type;
};
JSON_RECORD(TournamentGameWon, type)
