#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Shows the player's avatar picture and name, following every avatar change.
class AvatarAndNameUpdated : public engine::Component {
public:
    engine::ui::Image* AvatarImage = nullptr;
    engine::ui::Text* AvatarNameText = nullptr;

    void UpdateAvatar();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
