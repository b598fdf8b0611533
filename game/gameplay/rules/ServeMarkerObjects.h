#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/rules/IServeMarkers.h"

namespace engine {
class GameObject;
}

// The court's serve markers, two objects a list (entry 0 right, entry 1 left), switched
// on and off as the rules engine decides.
class ServeMarkerObjects : public engine::Component, public IServeMarkers {
public:
    std::vector<engine::GameObject*> Team_A_Serve_OutsidePositions;
    std::vector<engine::GameObject*> Team_B_Serve_OutsidePositions;
    std::vector<engine::GameObject*> Team_A_Serve_NonServing_Positions;
    std::vector<engine::GameObject*> Team_B_Serve_NonServing_Positions;

    void ShowServeMarkers(const ServeMarkerState& state) override;
};
