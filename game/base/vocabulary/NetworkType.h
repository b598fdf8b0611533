#pragma once
#include <cstdint>

// How a match is played.
enum class NetworkType : int32_t { Offline = 0, Online = 1, Tournament = 2 };
