#pragma once
#include <cstdint>

// Status of a player in a tournament bracket.
enum class MatchStatus : int32_t { Playing = 0, Winner = 1, Looser = 2 };
