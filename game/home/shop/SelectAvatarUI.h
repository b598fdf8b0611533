#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The marker on the avatar screen's choice that is the player's avatar.
class SelectAvatarUI : public engine::Component {
public:
    int avatarID = 0;  // 0 to 5: the choice of avatar number avatarID + 1
    engine::GameObject* AvatarSelectedImage = nullptr;

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
