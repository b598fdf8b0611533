/*
 * Rereads the ID from the profile at each enable, so a reshown label is current.
 */
#include "game/home/signin/DeletePlayerID.h"

#include "game/base/profile/PlayerProfile.h"

void DeletePlayerID::OnEnable() {
    if (playerID) playerID->text = "Player ID: " + std::to_string(PlayerProfile::Instance()->GetPlayerID());
}
