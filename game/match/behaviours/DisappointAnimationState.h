#pragma once
#include "game/match/behaviours/ControlsHidingAnimationState.h"

// On the disappointment state.
class DisappointAnimationState : public ControlsHidingAnimationState {};
