#pragma once
#include "engine/core/Component.h"

// Loads the play scene when Submit is pressed.
class LoadSceneOnInput : public engine::Component {
protected:
    void Update() override;
};
