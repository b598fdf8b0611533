#pragma once
#include "engine/core/Component.h"

// Makes the button on its object pressable once the online session reaches the service.
class StartGameButtonUI : public engine::Component {
public:
    void OnMasterConnected();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
