#pragma once
#include <cstdint>

// Tournament stage of a bracket entry.
enum class TournamentState : int32_t { QuaterFinals = 0, SemiFinals = 1, Final = 2 };
