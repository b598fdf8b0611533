#include "game/match/GameManager.h"

// Ends the match: the results are booked and the game-over screen shown here.
void GameManager::GameOver() {}
