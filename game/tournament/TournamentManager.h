#pragma once
#include "engine/core/Component.h"

class TournamentSocketManager;

// The player's way through a knock-out tournament; a single instance across scene changes.
// Declared here with what a finished match needs; the flow itself comes with the
// tournament issue.
class TournamentManager : public engine::Component {
public:
    static inline TournamentManager* Instance = nullptr;

    TournamentSocketManager* TournamentSocketManager_Instance = nullptr;
};
