#pragma once
class ShopManager;
class CameraRotationForCharacterSelectionScreen;

// Where the shop screens find the scene's catalogue and preview camera.
ShopManager* SceneShop();
CameraRotationForCharacterSelectionScreen* PreviewCamera();
