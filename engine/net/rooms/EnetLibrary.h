#pragma once

namespace engine::rooms {

// Initialises ENet once for the process; safe to call from every host's constructor.
bool EnsureEnetInitialised();

}  // namespace engine::rooms
