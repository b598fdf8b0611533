#pragma once
#include "game/scenes/play/PlaySceneData.h"

class GameEngine;

// Builds the court of the play scene from its values: the floor ("Ground"), the lines,
// the net ("Net"), the surrounding walls ("Wall"), the "Out" volumes outside the lines,
// the two kitchens ("KitchenArea"), the mid-way detector, and the spots and markers that
// the rules engine places players on and shows around the serve.
class CourtBuilder {
public:
    static void Build(const PlaySceneData& data, GameEngine& rules);
};
