/*
 * Shows or hides the marker on enable and after each avatar change, so the old choice loses its
 * marker as the new one gains it.
 */
#include "game/home/shop/SelectAvatarUI.h"

#include "game/base/profile/PlayerProfile.h"

void SelectAvatarUI::OnEnable() {
    PlayerProfile::Instance()->onPlayerAvtarUpdated.Add(this, &SelectAvatarUI::Refresh);
    Refresh();
}

void SelectAvatarUI::OnDisable() {
    if (PlayerProfile* profile = PlayerProfile::Existing()) profile->onPlayerAvtarUpdated.Remove(this, &SelectAvatarUI::Refresh);
}

void SelectAvatarUI::Refresh() {
    // avatarID counts from 0 and profile avatars from 1: avatarID 2 marks avatar 3.
    if (AvatarSelectedImage) AvatarSelectedImage->SetActive(PlayerProfile::Instance()->CurrentAvatar() == avatarID + 1);
}
