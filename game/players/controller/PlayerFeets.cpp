/*
 * Tells the player controller above it when the feet enter or leave the kitchen area. Other tags
 * are ignored, as is everything when Awake found no controller.
 */
#include "game/players/controller/PlayerFeets.h"

#include "engine/core/GameObject.h"
#include "game/match/ConstantKeys.h"
#include "game/match/IPlayerController.h"

void PlayerFeets::Awake() { playerController = GetComponentInParent<IPlayerController>(); }

void PlayerFeets::TriggerEnter(const std::string& tag) {
    if (playerController && tag == ConstantKeys::KITCHEN_AREA_TAG) playerController->SetIsInKitchenArea(true);
}

void PlayerFeets::TriggerExit(const std::string& tag) {
    if (playerController && tag == ConstantKeys::KITCHEN_AREA_TAG) playerController->SetIsInKitchenArea(false);
}
