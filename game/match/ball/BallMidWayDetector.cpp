/*
 * Raises the mid-way event at each trigger entry, whatever entered; leaving does nothing.
 */
#include "game/match/ball/BallMidWayDetector.h"

#include "game/match/EventManager.h"

void BallMidWayDetector::TriggerEnter(const std::string&) { EventManager::onBallMidWayDetected.Raise(); }

void BallMidWayDetector::TriggerExit(const std::string&) {}
