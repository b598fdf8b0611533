#pragma once
#include "game/players/behaviours/ControlsHidingAnimationState.h"

// On the celebration state.
class CelebrationAnimationState : public ControlsHidingAnimationState {};
