#pragma once
#include <cstdint>

// Kind of match.
enum class GameType : int32_t { Singles = 0, Doubles = 1 };
