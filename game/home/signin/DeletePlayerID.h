#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// The label that shows the player's ID whenever it is shown.
class DeletePlayerID : public engine::Component {
public:
    engine::ui::Text* playerID = nullptr;

protected:
    void OnEnable() override;
};
