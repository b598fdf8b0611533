#pragma once
#include <cstdint>

// Side of the court.
enum class CourtSides : int32_t { Left = 0, Right = 1 };
