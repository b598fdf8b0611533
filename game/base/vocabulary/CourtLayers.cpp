/*
 * Hands the match's layer pairing rules to the physics engine.
 */
#include "game/base/vocabulary/CourtLayers.h"

#include "engine/physics/Physics.h"

void CourtLayers::Apply() {
    // The second argument is a bit mask, not a layer number: 1u << 8 is 256.
    engine::Physics::SetLayerMeetsOnly(FEET, 1u << KITCHEN);
    engine::Physics::SetLayerMeetsOnly(SHOT_WINDOW, 1u << BALL);
    engine::Physics::IgnoreLayerCollision(ONLINE_BODY, BALL, true);
}
