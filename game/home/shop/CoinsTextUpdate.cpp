/*
 * Writes the coin total once on enable, then again on each profile event until disabled.
 */
#include "game/home/shop/CoinsTextUpdate.h"

#include "game/base/profile/PlayerProfile.h"

void CoinsTextUpdate::OnEnable() {
    PlayerProfile::Instance()->onPlayerCoinsUpdated.Add(this, &CoinsTextUpdate::UpdateCoins);
    UpdateCoins();
}

void CoinsTextUpdate::OnDisable() {
    // Uses Existing rather than Instance, since the profile may already be gone at teardown.
    if (PlayerProfile* profile = PlayerProfile::Existing()) profile->onPlayerCoinsUpdated.Remove(this, &CoinsTextUpdate::UpdateCoins);
}

void CoinsTextUpdate::UpdateCoins() {
    if (coinText) coinText->text = std::to_string(PlayerProfile::Instance()->CurrentCoins());
}
