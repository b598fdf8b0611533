/*
 * Turns its button on once the client is connected and ready, listening for the connect event only
 * while enabled.
 */
#include "game/home/online/StartGameButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/services/online/OnlineSession.h"

void StartGameButtonUI::OnEnable() {
    EventManager::onMasterConnected.Add(this, &StartGameButtonUI::OnMasterConnected);
    // An event fired before the listener was added would be missed, so an existing connection is
    // handled here.
    if (OnlineSession::Instance().Client().IsConnectedAndReady()) OnMasterConnected();
}
void StartGameButtonUI::OnDisable() { EventManager::onMasterConnected.Remove(this, &StartGameButtonUI::OnMasterConnected); }

void StartGameButtonUI::OnMasterConnected() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->interactable = true;
}
