#pragma once
#include "game/match/behaviours/ControlsHidingAnimationState.h"

// On the celebration state.
class CelebrationAnimationState : public ControlsHidingAnimationState {};
