#pragma once
#include <cstdint>

// The two sides of the court.
enum class TeamType : int32_t { Team_A = 0, Team_B = 1 };
