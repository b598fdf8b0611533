#pragma once
#include <cstdint>

// State of the rules engine around a serve.
enum class GameState : int32_t { FirstServe = 0, NormalServe = 1, Playing = 2 };
