#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"

class HomeSceneUIManager;
class ShopManager;
class PlayerProfile;
class FacebookManager;
class CameraRotationForCharacterSelectionScreen;
class CharacterSelectionData;

// The home scene's entry point: decides the first screen, performs the sign-ins of the
// login screen and starts every kind of match by writing the choices into the profile.
class HomeSceneManager : public engine::Component {
public:
    static inline HomeSceneManager* Instance = nullptr;

    HomeSceneUIManager* HomeSceneUIManager_Instance = nullptr;
    ShopManager* ShopManager_Instance = nullptr;
    PlayerProfile* PlayerProfile_Instance = nullptr;
    FacebookManager* FacebookManager_Instance = nullptr;
    CameraRotationForCharacterSelectionScreen* outFitSelectionCamera_Instance = nullptr;
    CharacterSelectionData* CurrentSelectedCharacter = nullptr;
    std::vector<CharacterSelectionData*> characterSelectionDataList;

    void LoginWithGuest();
    void LoginWithFacebook();
    void AppleSignin();

    void StartTrainingRoomGame();
    void StartSinglesGame();
    void StartDoublesGame();
    void StartTournamentGame();
    void LeaveTournament();

    CharacterSelectionData* GetCurrentSelectedCharacter();

    template <class T> static std::string ConvertToJson(const T& value) { return engine::json::Write(value); }
    template <class T> static std::optional<T> ConvertToClass(const std::string& json) { return engine::json::Read<T>(json); }
    // Null for no picture; otherwise the picture as PNG in standard Base64.
    static std::optional<std::string> ConvertSpriteToString(const std::shared_ptr<engine::Texture>& picture);
    // Null for empty text or text that is no picture; otherwise a new picture of the image's size.
    static std::shared_ptr<engine::Texture> ConvertStringToSprite(const std::string& text);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task WaitForPlayScene();
};
