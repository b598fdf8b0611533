#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/base/vocabulary/IDetectTrigger.h"

// A volume across the middle of the court: the ball passing it tells the players that
// it is on its way to them. Only the ball can reach it, so the tag is not checked.
class BallMidWayDetector : public engine::Component, public IDetectTrigger {
public:
    void TriggerEnter(const std::string& tag) override;
    void TriggerExit(const std::string& tag) override;
};
