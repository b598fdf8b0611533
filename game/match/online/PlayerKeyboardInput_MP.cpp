/*
 * Enables keyboard input only for the view's owner, decided once in Awake, and skips the frames in
 * which the match has a joystick movement controller, so one key press is not applied twice.
 */
#include "game/match/online/PlayerKeyboardInput_MP.h"

#include "engine/core/GameObject.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/services/online/PhotonView.h"

void PlayerKeyboardInput_MP::Awake() {
    PlayerKeyboardInput::Awake();
    if (!photonView) photonView = GetComponent<PhotonView>();
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    SetEnabled(photonView && photonView->IsMine());
}

void PlayerKeyboardInput_MP::Update() {
    if (MultiplayerGame::Instance && MultiplayerGame::Instance->GetJoystickMovementController()) return;
    PlayerKeyboardInput::Update();
}
