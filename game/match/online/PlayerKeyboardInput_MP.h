#pragma once
#include "game/gameplay/players/input/PlayerKeyboardInput.h"

class PhotonView;

// Keyboard movement of a networked character: works only on the client that owns it, and
// only while that client has no on-screen controls, whose keyboard sticks read the same keys.
class PlayerKeyboardInput_MP : public PlayerKeyboardInput {
public:
    PhotonView* photonView = nullptr;

protected:
    void Awake() override;
    void Update() override;
};
