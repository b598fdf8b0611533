#pragma once
#include <cstdint>
#include <string>

namespace engine::rooms {

// A member of the room as a client sees it.
struct Player {
  std::int32_t actorNumber = 0;
  std::string userId;
  bool isInactive = false;
  bool isLocal = false;
};

}  // namespace engine::rooms
