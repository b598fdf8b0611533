#pragma once
#include "game/screenkit/SlidingPanelScreen.h"

// The credits: a panel that drops in.
class CreditsScreen : public SlidingPanelScreen {};
