/*
 * Copies the profile's avatar and name into two widgets while this object is enabled.
 */
#include "game/home/menus/AvatarAndNameUpdated.h"

#include "game/base/profile/PlayerProfile.h"

void AvatarAndNameUpdated::OnEnable() {
    PlayerProfile::Instance()->onPlayerAvtarUpdated.Add(this, &AvatarAndNameUpdated::UpdateAvatar);
    // Changes made while disabled raised no call here, so the current values are fetched at once.
    UpdateAvatar();
}

void AvatarAndNameUpdated::OnDisable() {
    // Uses Existing, which may give null, so a profile already gone needs no removal.
    if (PlayerProfile* profile = PlayerProfile::Existing()) profile->onPlayerAvtarUpdated.Remove(this, &AvatarAndNameUpdated::UpdateAvatar);
}

void AvatarAndNameUpdated::UpdateAvatar() {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (AvatarImage) AvatarImage->sprite = profile->GetCurrentAvatarSprite();
    if (AvatarNameText) AvatarNameText->text = profile->GetPlayerName();
}
