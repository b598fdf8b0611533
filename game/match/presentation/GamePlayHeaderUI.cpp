/*
 * Shows or hides the play header and routes a back press to the leave confirmation. The director
 * is looked up at press time, so a press without one does nothing.
 */
#include "game/match/presentation/GamePlayHeaderUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/UIManager.h"

void GamePlayHeaderUI::Show() { gameObject().SetActive(true); }
void GamePlayHeaderUI::Hide() { gameObject().SetActive(false); }

void GamePlayHeaderUI::Start() {
    if (!BackButton) return;
    BackButton->onClick.AddListener([] {
        GameManager* director = GameManager::instance;
        if (director && director->uiManager) director->uiManager->ShowGameLeaveConfirmationPopUp();
    });
}
