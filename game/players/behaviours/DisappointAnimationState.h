#pragma once
#include "game/players/behaviours/ControlsHidingAnimationState.h"

// On the disappointment state.
class DisappointAnimationState : public ControlsHidingAnimationState {};
