#pragma once
#include "game/gameplay/rules/ServeMarkerState.h"

// Shows the serve markers the rules engine decided on; implemented by whoever owns the
// marker objects of the court.
class IServeMarkers {
public:
    virtual ~IServeMarkers() = default;
    virtual void ShowServeMarkers(const ServeMarkerState& state) = 0;
};
