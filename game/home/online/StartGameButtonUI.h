#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

// Makes the button on its object pressable once the online session reaches the service
// (at once when it already has, as after coming back from a match). While the service
// cannot be reached the button is greyed and `unavailableText`, when set, says why.
class StartGameButtonUI : public engine::Component {
public:
    engine::ui::Text* unavailableText = nullptr;

    void OnMasterConnected();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string shownReason_;
};
