#pragma once
#include <cstdint>

// Kind of online room.
enum class RoomType : int32_t { Normal = 0, Tournament = 1 };
