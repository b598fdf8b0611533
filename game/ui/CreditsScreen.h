#pragma once
#include "game/ui/SlidingPanelScreen.h"

// The credits: a panel that drops in.
class CreditsScreen : public SlidingPanelScreen {};
