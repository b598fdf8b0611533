/*
 * Listens for the master-connected event between OnEnable and OnDisable, so one raised outside
 * that span does not reach this component or change its button.
 */
#include "game/ui/StartGameButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/match/EventManager.h"

void StartGameButtonUI::OnEnable() { EventManager::onMasterConnected.Add(this, &StartGameButtonUI::OnMasterConnected); }
void StartGameButtonUI::OnDisable() { EventManager::onMasterConnected.Remove(this, &StartGameButtonUI::OnMasterConnected); }

void StartGameButtonUI::OnMasterConnected() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->interactable = true;
}
