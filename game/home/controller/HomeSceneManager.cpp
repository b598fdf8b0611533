/*
 * Turns the player's choices on the login and home screens into profile settings, then hands
 * control to whoever acts on them. Training loads the play scene here, singles and doubles raise
 * an event, and a tournament goes through TournamentManager. The profile is written before that
 * handover, so whatever runs next reads the new mode. The UI manager, shop and sign-in objects are
 * checked before use, so a scene may lack some of them.
 */
#include "game/home/controller/HomeSceneManager.h"

#include "engine/core/Base64.h"
#include "engine/core/Engine.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/screenkit/LoadingPanelUI.h"
#include "game/services/rest/APIManager.h"
#include "game/services/shop/CharacterSelectionData.h"
#include "game/services/shop/ShopManager.h"
#include "game/services/signin/AppleSignInManager.h"
#include "game/services/signin/FacebookManager.h"
#include "game/services/tournament/TournamentManager.h"
#include "game/services/tournament/TournamentSocketManager.h"

namespace {
constexpr int kPlaySceneIndex = 1;
}

void HomeSceneManager::Awake() { Instance = this; }

void HomeSceneManager::OnDestroy() {
    // Another manager's Awake may already have taken Instance; clearing it only while it still
    // points here keeps that newer one registered.
    if (Instance == this) Instance = nullptr;
}

void HomeSceneManager::Start() {
    PlayerProfile_Instance = PlayerProfile::Instance();
    // Ends a request panel that may still be up when this scene starts.
    if (APIManager::Instance) APIManager::Instance->ToggleLoadingPanel(false);
    // A match may have slowed the game down; the menus run at normal speed.
    engine::Engine::Current().time().timeScale = 1.0f;
    // Without a login, neither the catalogue is loaded nor a screen chosen here, so the scene
    // stays on what it already shows.
    if (PlayerProfile_Instance->GetLoginType() == LoginType::None) return;
    // Coming back from a match: the scene's catalogue is new and empty, so it is loaded again.
    if (ShopManager_Instance && ShopManager_Instance->shopData_Ref.characters.empty()) ShopManager_Instance->LoadData();
    if (HomeSceneUIManager_Instance) {
        // Home is entered even when a tournament is running, so the match-up screen opens after it
        // and has the home screen before it in the navigation.
        HomeSceneUIManager_Instance->ShowHomeScreen();
        if (PlayerProfile_Instance->GetRoomType() == RoomType::Tournament) HomeSceneUIManager_Instance->ShowTournamentScreen();
    }
}

void HomeSceneManager::LoginWithGuest() {
    PlayerProfile* profile = PlayerProfile::Instance();
    // The guest type is stored before the two loads below, so both run with it already in place.
    profile->SetLoginType(LoginType::GuestLogin);
    if (ShopManager_Instance) ShopManager_Instance->LoadData();
    profile->LoadData();
    if (HomeSceneUIManager_Instance) HomeSceneUIManager_Instance->ShowHomeScreen();
}

void HomeSceneManager::LoginWithFacebook() {
    if (FacebookManager_Instance) FacebookManager_Instance->FBLogin();
    else engine::Log::Warning("Facebook sign-in is not in this scene");
}

void HomeSceneManager::AppleSignin() {
    PlayerProfile::Instance()->SetLoginType(LoginType::SocialLogin);
    if (AppleSignInManager::Instance) AppleSignInManager::Instance->LoginToApple();
    else engine::Log::Warning("Sign in with Apple is not in this game");
}

// The one mode that runs offline: it raises no event and waits for no other players, but loads the
// play scene directly.
void HomeSceneManager::StartTrainingRoomGame() {
    if (HomeSceneUIManager_Instance) HomeSceneUIManager_Instance->ShowhideLoadingPanel(true);
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetGameType(GameType::Singles);
    profile->SetNetworkType(NetworkType::Offline);
    StartTask(WaitForPlayScene());
}

engine::Task HomeSceneManager::WaitForPlayScene() {
    // A null result means that the load did not start, so there is nothing to wait for. Otherwise
    // the task looks at the load once a frame and ends when it is done, leaving the frames in
    // between free to draw the loading panel.
    auto load = engine::Engine::Current().scenes().LoadSceneAsync(kPlaySceneIndex);
    if (!load) {
        engine::Log::Error("the play scene is not part of this game");
        co_return;
    }
    while (!load->isDone()) co_await engine::NextFrame{};
}

void HomeSceneManager::StartSinglesGame() {
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetGameType(GameType::Singles);
    profile->SetNetworkType(NetworkType::Online);
    profile->SetRoomType(RoomType::Normal);
    // Both online modes raise this same event and differ in the number they pass: 2 for singles, 4
    // from StartDoublesGame. Listeners can read game, network and room type from the profile at
    // this point.
    EventManager::onSinglesGameStart_FromMainMenu.Raise(2);
    // The true argument enables the panel's back button, so the player can give up waiting.
    if (HomeSceneUIManager_Instance) HomeSceneUIManager_Instance->ShowhideLoadingPanel("Waiting For Other Players...", true);
}

void HomeSceneManager::StartDoublesGame() {
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetGameType(GameType::Doubles);
    profile->SetNetworkType(NetworkType::Online);
    profile->SetRoomType(RoomType::Normal);
    EventManager::onSinglesGameStart_FromMainMenu.Raise(4);
    if (HomeSceneUIManager_Instance) HomeSceneUIManager_Instance->ShowhideLoadingPanel("Waiting For Other Players...", true);
}

void HomeSceneManager::StartTournamentGame() {
    if (HomeSceneUIManager_Instance) HomeSceneUIManager_Instance->ShowhideLoadingPanel(true);
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetGameType(GameType::Singles);
    profile->SetNetworkType(NetworkType::Online);
    profile->SetRoomType(RoomType::Tournament);
    // The home scene makes one when it is built; it then lives for the whole run.
    if (TournamentManager::Instance) {
        // The loading panel stays up on this path; the UI manager hides it when the tournament
        // connection reports connected or disconnected. The error path below has no such event to
        // wait for and hides it itself.
        TournamentManager::Instance->StartTournament();
        return;
    }
    engine::Log::Error("no tournament manager in this game");
    if (HomeSceneUIManager_Instance) HomeSceneUIManager_Instance->ShowhideLoadingPanel(false);
}

void HomeSceneManager::LeaveTournament() {
    // Only asks the connection to leave. The screen change and the waiting panel belong to
    // HomeSceneUIManager::Back, which calls this.
    if (TournamentManager::Instance && TournamentManager::Instance->TournamentSocketManager_Instance)
        TournamentManager::Instance->TournamentSocketManager_Instance->LeaveTournament();
}

CharacterSelectionData* HomeSceneManager::GetCurrentSelectedCharacter() {
    // Searched afresh on each call, so a selection made since the last one is seen. The first
    // selected entry wins, entries without data are skipped, and with nothing selected both the
    // field and the result are null.
    CurrentSelectedCharacter = nullptr;
    for (CharacterSelectionData* preview : characterSelectionDataList) {
        if (preview && preview->MyData && preview->MyData->isSelected) {
            CurrentSelectedCharacter = preview;
            break;
        }
    }
    return CurrentSelectedCharacter;
}

std::optional<std::string> HomeSceneManager::ConvertSpriteToString(const std::shared_ptr<engine::Texture>& picture) {
    if (!picture) return std::nullopt;
    // PNG data carries its own width and height, so the text alone is enough for
    // ConvertStringToSprite to rebuild the picture.
    return engine::Base64::Encode(engine::ImageCodec::EncodePng(picture->image()));
}

std::shared_ptr<engine::Texture> HomeSceneManager::ConvertStringToSprite(const std::string& text) {
    if (text.empty()) return nullptr;
    auto bytes = engine::Base64::Decode(text);
    // Text can fail at two stages: it may not be Base64 at all, or it may decode to bytes that are
    // no image. Both give the caller the same null.
    if (!bytes) return nullptr;
    auto image = engine::ImageCodec::Decode(*bytes);
    if (!image) return nullptr;
    return engine::Texture::FromImage("picture", std::move(*image));
}
