/*
 * Starts ENet on the first call and gives later callers the remembered result, failure included.
 */
#include "engine/net/rooms/EnetLibrary.h"

#include <enet/enet.h>

#include <cstdlib>

namespace engine::rooms {

bool EnsureEnetInitialised() {
  static const bool ok = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return ok;
}

}  // namespace engine::rooms
