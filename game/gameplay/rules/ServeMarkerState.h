#pragma once
#include <array>

// Which serve markers show, entry i of each of the four marker lists (0 right, 1 left).
struct ServeMarkerState {
    std::array<bool, 2> teamAOutside{false, false};
    std::array<bool, 2> teamBOutside{false, false};
    std::array<bool, 2> teamANonServing{false, false};
    std::array<bool, 2> teamBNonServing{false, false};
};
