/*
 * Switches the page's game object on and off, and logs the screen's number when it is shown.
 */
#include "game/home/tournament/TournamentHomeScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void TournamentHomeScreen::Show() {
    gameObject().SetActive(true);
    engine::Log::Info(std::to_string(static_cast<int>(thisScreen)));
}

void TournamentHomeScreen::Hide() { gameObject().SetActive(false); }
