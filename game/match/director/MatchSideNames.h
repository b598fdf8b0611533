#pragma once
#include <string>

#include "game/base/vocabulary/TeamType.h"

// How the banners and the result name the two sides of a match: the local player's side by
// the player's name ("You" while the profile has none), the other side as the bot in
// training and as the opponent online.
class MatchSideNames {
public:
    static std::string Of(TeamType team);
};
