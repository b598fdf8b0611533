/*
 * Writes the current player's id into a label whenever it is enabled.
 */
#include "game/backend/signin/DeletePlayerID.h"

#include "game/backend/profile/PlayerProfile.h"

void DeletePlayerID::OnEnable() {
    if (playerID) playerID->text = "Player ID: " + std::to_string(PlayerProfile::Instance()->GetPlayerID());
}
