#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// The coin counter: the profile's coin total, kept up to date while shown.
class CoinsTextUpdate : public engine::Component {
public:
    engine::ui::Text* coinText = nullptr;

    void UpdateCoins();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
