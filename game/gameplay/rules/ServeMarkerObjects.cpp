/*
 * Copies four pairs of flags onto the court's marker objects, pair by pair.
 */
#include "game/gameplay/rules/ServeMarkerObjects.h"

#include "engine/core/GameObject.h"

namespace {
void Show(const std::vector<engine::GameObject*>& list, const std::array<bool, 2>& shown) {
    // Stops at the shorter side: a list with one object takes flag 0 only, and a null entry is
    // passed over.
    for (size_t i = 0; i < 2 && i < list.size(); ++i) {
        if (list[i]) list[i]->SetActive(shown[i]);
    }
}
}  // namespace

void ServeMarkerObjects::ShowServeMarkers(const ServeMarkerState& state) {
    Show(Team_A_Serve_OutsidePositions, state.teamAOutside);
    Show(Team_B_Serve_OutsidePositions, state.teamBOutside);
    Show(Team_A_Serve_NonServing_Positions, state.teamANonServing);
    Show(Team_B_Serve_NonServing_Positions, state.teamBNonServing);
}
