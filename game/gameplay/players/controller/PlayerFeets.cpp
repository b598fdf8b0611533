/*
 * Passes the feet's entries into and exits from the kitchen volume on to the controller looked up
 * through the parents, which stores the flag.
 */
#include "game/gameplay/players/controller/PlayerFeets.h"

#include "engine/core/GameObject.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/IPlayerController.h"

void PlayerFeets::Awake() { playerController = GetComponentInParent<IPlayerController>(); }

void PlayerFeets::TriggerEnter(const std::string& tag) {
    // Other tags leave the flag as it is.
    if (playerController && tag == ConstantKeys::KITCHEN_AREA_TAG) playerController->SetIsInKitchenArea(true);
}

void PlayerFeets::TriggerExit(const std::string& tag) {
    if (playerController && tag == ConstantKeys::KITCHEN_AREA_TAG) playerController->SetIsInKitchenArea(false);
}
