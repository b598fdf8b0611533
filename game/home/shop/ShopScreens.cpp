/*
 * Looks both objects up through the scene manager on each call, so callers hold no pointer from an
 * earlier scene.
 */
#include "game/home/shop/ShopScreens.h"

#include "engine/core/Log.h"
#include "game/home/controller/HomeSceneManager.h"

// May return null after logging an error, so callers must check.
ShopManager* SceneShop() {
    ShopManager* shop = HomeSceneManager::Instance ? HomeSceneManager::Instance->ShopManager_Instance : nullptr;
    if (!shop) engine::Log::Error("the shop screens need the scene's shop catalogue");
    return shop;
}

// Null here is not logged, and callers then skip the camera move.
CameraRotationForCharacterSelectionScreen* PreviewCamera() {
    return HomeSceneManager::Instance ? HomeSceneManager::Instance->outFitSelectionCamera_Instance : nullptr;
}
