#pragma once
#include <vector>

class IPlayerController;

// The players of the current match.
class IMatchRoster {
public:
    virtual ~IMatchRoster() = default;
    // All players of the match, in order of creation.
    virtual std::vector<IPlayerController*> GetPlayerControllerList() = 0;
};
