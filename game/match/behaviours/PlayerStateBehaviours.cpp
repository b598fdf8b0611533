/*
 * Registers a factory under each state's name. Every factory call builds a new object, so the
 * serve behaviour's controller and once-only flag are not shared between the objects made.
 */
#include "game/match/behaviours/PlayerStateBehaviours.h"

#include <memory>

#include "game/match/behaviours/CelebrationAnimationState.h"
#include "game/match/behaviours/DisappointAnimationState.h"
#include "game/match/behaviours/ServeAnimationState.h"

void PlayerStateBehaviours::Register() {
    engine::StateMachineBehaviour::Register("ServeAnimationState", [] { return std::make_unique<ServeAnimationState>(); });
    engine::StateMachineBehaviour::Register("CelebrationAnimationState",
                                            [] { return std::make_unique<CelebrationAnimationState>(); });
    engine::StateMachineBehaviour::Register("DisappointAnimationState",
                                            [] { return std::make_unique<DisappointAnimationState>(); });
}
