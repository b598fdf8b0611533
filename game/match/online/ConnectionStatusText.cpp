/*
 * Polls the match's connection status on each update and touches the label only when its text or
 * visibility must change.
 */
#include "game/match/online/ConnectionStatusText.h"

#include "game/match/online/MultiplayerGame.h"

void ConnectionStatusText::Update() {
    const std::string status = MultiplayerGame::Instance ? MultiplayerGame::Instance->ConnectionStatus() : std::string();
    if (status != statusText.text || statusText.visible == status.empty()) statusText.Set(status, !status.empty());
}
