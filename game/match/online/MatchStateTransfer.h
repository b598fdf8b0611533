#pragma once
#include <vector>

#include "game/match/online/MatchState.h"

class GameEngine;
class IPlayerController;

// Reads a match's state out of its rules engine and players, and puts a received one in.
class MatchStateTransfer {
public:
    static MatchState Capture(const GameEngine& rules, const std::vector<IPlayerController*>& players, bool matchOver);
    // Scores, serve and match point as received; each player (matched by side and server
    // number) takes its serving and receiving flags. Players placed and ball handed over are
    // left to the caller.
    static void Apply(GameEngine& rules, const std::vector<IPlayerController*>& players, const MatchState& state);
    // Whether the scoreboard (scores, serving team, server number) differs between the two.
    static bool ScoreboardDiffers(const MatchState& a, const MatchState& b);
};
