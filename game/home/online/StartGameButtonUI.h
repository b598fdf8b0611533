#pragma once
#include "engine/core/Component.h"

// Makes the button on its object pressable once the online session reaches the service
// (at once when it already has, as after coming back from a match).
class StartGameButtonUI : public engine::Component {
public:
    void OnMasterConnected();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
