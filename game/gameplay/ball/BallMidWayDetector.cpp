/*
 * Turns each entry into the volume into one onBallMidWayDetected event and ignores exits.
 */
#include "game/gameplay/ball/BallMidWayDetector.h"

#include "game/base/vocabulary/EventManager.h"

void BallMidWayDetector::TriggerEnter(const std::string&) { EventManager::onBallMidWayDetected.Raise(); }

void BallMidWayDetector::TriggerExit(const std::string&) {}
