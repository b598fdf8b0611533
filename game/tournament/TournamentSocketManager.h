#pragma once
#include <string>

#include "engine/core/Component.h"

// The tournament server's Socket.IO connection. Only the report of a won match is declared
// so far; the connection and its events come with the tournament flow.
class TournamentSocketManager : public engine::Component {
public:
    // Emits "game_won" with the stage the local player has just won ("QF", "SF" or "FF").
    virtual void EmitGameWonStatus(const std::string& gametype) { (void)gametype; }
};
