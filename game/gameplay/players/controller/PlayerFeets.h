#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/base/vocabulary/IDetectTrigger.h"

class IPlayerController;

// On the feet volume of a character: keeps the player's in-kitchen flag while the feet are
// inside a volume tagged "KitchenArea".
class PlayerFeets : public engine::Component, public IDetectTrigger {
public:
    void TriggerEnter(const std::string& tag) override;
    void TriggerExit(const std::string& tag) override;

protected:
    void Awake() override;

private:
    IPlayerController* playerController = nullptr;
};
