/*
 * Hands the loading panel to the API manager and the way to the match-up screen to the screen
 * navigation; a call does nothing while the one it needs is absent.
 */
#include "game/home/tournament/TournamentUIManager.h"

#include "game/screenkit/ScreenNavigationManager.h"
#include "game/services/rest/APIManager.h"

void TournamentUIManager::ShowLoadingPanel() {
    if (APIManager::Instance) APIManager::Instance->ToggleLoadingPanel(true);
}

void TournamentUIManager::HideLoadingPanel() {
    if (APIManager::Instance) APIManager::Instance->ToggleLoadingPanel(false);
}

void TournamentUIManager::ShowTournamentBracketsScreen() {
    if (ScreenNavigationManager::Instance) ScreenNavigationManager::Instance->NextScreen(ScreensEnum::TournamentMatchUpScreen);
}
