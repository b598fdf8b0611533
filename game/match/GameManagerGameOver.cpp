#include "game/match/GameManager.h"

// Ends the match. Booking the result and showing the game-over screen join here with the
// game-over flow; until then a won match only stops the point step.
void GameManager::GameOver() {}
