#pragma once
#include <cstdint>

// Look-at mode of the match camera.
enum class CameraFollow : int32_t { PlayerFollow = 0, BallFollow = 1 };
