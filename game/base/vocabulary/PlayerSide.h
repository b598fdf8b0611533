#pragma once
#include <cstdint>

// Side of a player.
enum class PlayerSide : int32_t { Left = 0, Right = 1 };
