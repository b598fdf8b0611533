/*
 * Registers a factory under a string name for each of the three player state behaviours. Register
 * must run before a behaviour is requested by name, and each call of a factory makes a new object
 * for its caller to own.
 */
#include "game/players/behaviours/PlayerStateBehaviours.h"

#include <memory>

#include "game/players/behaviours/CelebrationAnimationState.h"
#include "game/players/behaviours/DisappointAnimationState.h"
#include "game/players/behaviours/ServeAnimationState.h"

void PlayerStateBehaviours::Register() {
    engine::StateMachineBehaviour::Register("ServeAnimationState", [] { return std::make_unique<ServeAnimationState>(); });
    engine::StateMachineBehaviour::Register("CelebrationAnimationState",
                                            [] { return std::make_unique<CelebrationAnimationState>(); });
    engine::StateMachineBehaviour::Register("DisappointAnimationState",
                                            [] { return std::make_unique<DisappointAnimationState>(); });
}
