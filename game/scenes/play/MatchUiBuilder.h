#pragma once

class UIManager;

// Builds the play scene's canvas: scoreboard, header with the back button, the pause
// button and panel, the gameplay screen with its banner, the serve hint and the foul text,
// the game-over screen, the leave confirmation and the screen navigation, all wired to the
// in-match UI controller it returns.
class MatchUiBuilder {
public:
    static UIManager* Build();
};
