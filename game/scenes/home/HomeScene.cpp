/*
 * Assembles the home scene in code: a lit stage, the camera, the managers, the character previews,
 * the menu canvas and a pop-up canvas above it. Build creates and wires these between
 * BeginConstruction and EndConstruction, so components wake with their links already set. A
 * HomeLayout on the stack carries the canvas, the navigation and the UI controller to the screen
 * builders, so those fields are filled before the builders run. Managers left from an earlier
 * build are found through their Instance and given the new scene's objects where they need them.
 * OpenScreen works later, on a scene that has woken.
 */
#include "game/scenes/home/HomeScene.h"

#include <fstream>
#include <sstream>

#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/online/PhotonCallBackManager.h"
#include "game/home/menus/MaterialOffsetAnimator.h"
#include "game/home/preview/CameraRotationForCharacterSelectionScreen.h"
#include "game/home/preview/CharacterPreview.h"
#include "game/scenes/home/HomeLayout.h"
#include "game/screenkit/AlertPopUp.h"
#include "game/screenkit/ConfirmationPopUp.h"
#include "game/screenkit/DrawnIcons.h"
#include "game/screenkit/LoadingPanelUI.h"
#include "game/screenkit/PixelPainter.h"
#include "game/screenkit/ScreenNavigationManager.h"
#include "game/screenkit/StoreNoticeAlert.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/online/PhotonManager.h"
#include "game/services/rest/APIManager.h"
#include "game/services/shop/CharacterSelectionData.h"
#include "game/services/shop/ShopManager.h"
#include "game/services/signin/AppleSignInManager.h"
#include "game/services/signin/FacebookManager.h"
#include "game/home/tournament/TournamentUIManager.h"
#include "game/services/tournament/TournamentManager.h"

namespace {

// Made once per run (the home scene is built again after every match), painted when first drawn.
std::shared_ptr<engine::Texture> StripeTexture() {
    static std::shared_ptr<engine::Texture> drawn;
    if (drawn) return drawn;
    drawn = PixelPainter::Painted("backdrop stripes", 256, 64, [](PixelPainter& painter) {
        painter.Fill(PixelPainter::Box({0.0f, 0.0f}, {1.0f, 1.0f}), {0.10f, 0.17f, 0.30f, 1.0f});
        // Four slanted bands, one per quarter of the tile: each is 0.12 wide and leans 0.10 to the
        // right. The last starts at 0.75 and ends at 0.97, so no band is cut at the tile's edge
        // and the pattern continues evenly when the texture repeats.
        for (int i = 0; i < 4; ++i) {
            float x = static_cast<float>(i) * 0.25f;
            painter.Fill(PixelPainter::Polygon({{x, 0.0f}, {x + 0.12f, 0.0f}, {x + 0.22f, 1.0f}, {x + 0.10f, 1.0f}}),
                         {0.13f, 0.22f, 0.38f, 1.0f});
        }
    });
    // The backdrop scales this texture by 8 and scrolls it, so coordinates leave the 0 to 1 range
    // and have to wrap round.
    drawn->repeat = true;
    return drawn;
}

// Mesh and material come in by value and are moved on, so a caller passing a named material keeps
// its own reference and shares that one material with the renderer. The two court lines share
// theirs this way.
engine::MeshRenderer* Solid(const std::string& name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                            const glm::vec3& position) {
    auto* object = engine::GameObject::Create(name);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->materials = {std::move(material)};
    return renderer;
}

// The stage the previews stand on: a court-green floor with lines and a scrolling backdrop.
void BuildStage() {
    auto& settings = engine::RenderSettings::Current();
    settings.ambientLight = {0.45f, 0.47f, 0.55f};
    auto* light = engine::GameObject::Create("Directional Light")->AddComponent<engine::Light>();
    light->transform().SetEulerAngles({50.0f, 20.0f, 0.0f});
    light->intensity = 0.9f;

    // The centre lies half the 0.1 thickness below zero, which puts the floor's top at y = 0, the
    // height of the previews' parent.
    Solid("Floor", engine::Mesh::Box({40.0f, 0.1f, 40.0f}),
          engine::Material::Colored("floor", {0.16f, 0.55f, 0.38f, 1.0f}), {0.0f, -0.05f, 0.0f});
    auto line = engine::Material::Colored("line", {0.95f, 0.97f, 1.0f, 1.0f});
    // The lines are centred on y = 0 with a height of 0.02, so they rise 0.01 above the floor and
    // do not flicker against its surface.
    Solid("Line", engine::Mesh::Box({40.0f, 0.02f, 0.08f}), line, {0.0f, 0.0f, 1.2f});
    Solid("Line", engine::Mesh::Box({0.08f, 0.02f, 40.0f}), line, {2.6f, 0.0f, 0.0f});
    auto backdrop = engine::Material::Colored("backdrop", glm::vec4(1.0f));
    backdrop->texture = StripeTexture();
    // Eight repeats of a tile with four bands give 32 bands across the backdrop.
    backdrop->textureScale = {8.0f, 1.0f};
    backdrop->unlit = true;
    Solid("Backdrop", engine::Mesh::Box({40.0f, 14.0f, 0.2f}), backdrop, {0.0f, 6.0f, 6.0f});
    auto* scroller = engine::GameObject::Create("Backdrop Scroll")->AddComponent<MaterialOffsetAnimator>();
    // This is the same material object the backdrop's renderer holds, not a copy, so an offset set
    // through the scroller shows on the backdrop.
    scroller->targetMaterial = backdrop;
    scroller->offsetSpeed = 0.05f;
}

// For looking at the match-up screen without a tournament server: the setting
// tournament.preview_file names a tournament record in JSON; its entries with the user id of
// its "me" entry become the local player's.
void LoadPreviewTournament() {
    const std::string file = engine::Configuration::Get("tournament.preview_file", "");
    if (file.empty() || !TournamentManager::Instance) return;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto data = engine::json::Read<TournamentGame::TournamentData>(text.str());
    // A file that did not open leaves the stream failed, and unreadable JSON leaves data empty.
    // Either way the tournament already held by the manager stays as it was.
    if (!in || !data) {
        engine::Log::Error("tournament.preview_file holds no tournament record");
        return;
    }
    // Without a "me" entry the id to look for is 0, so list entries with user id 0 become the
    // local player's. With a "me" of 7 and a local id of 42, each 7 in the three lists turns into
    // 42.
    const int stand_in = data->me ? data->me->user_id : 0;
    const int me = PlayerProfile::Instance()->GetPlayerID();
    for (auto* list : {&data->qf_players, &data->sf_players, &data->ff_players}) {
        for (auto& entry : *list) {
            if (entry.user_id == stand_in) entry.user_id = me;
        }
    }
    if (data->me && data->me->type) PlayerProfile::Instance()->SetTournamentMatchType(*data->me->type);
    TournamentManager::Instance->CurrentTournamentData_Ref = *data;
}

}  // namespace

// Follows navigation without a check, so Build has to set that field before any screen is added.
void HomeLayout::Add(CustomScreenNavigation::Screen* screen) { navigation->allScreens.push_back(screen); }

void HomeScene::Register(engine::SceneManager& scenes) { scenes.Register(kIndex, kName, [] { Build(); }); }

void HomeScene::Build() {
    auto& running = engine::Engine::Current();
    running.BeginConstruction();

    PlayerProfile* profile = PlayerProfile::Instance();
    // The profile can still hold its pictures from an earlier build, and the check keeps them from
    // being added twice. Avatar numbers start at 1 but list positions at 0, so avatar 1 sits at
    // index 0, matching the zero-based avatarID of the avatar screen.
    if (profile->avatarSpriteList.empty()) {
        for (int n = 1; n <= 6; ++n) profile->avatarSpriteList.push_back(DrawnIcons::Avatar(n));
    }
    // A manager made here wakes (and becomes Instance) only once the scene is built, so the
    // builder keeps the one it made.
    APIManager* api = APIManager::Instance;
    if (!api) api = engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
    if (!AdsManager::Instance) engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    // Lives for the whole run with its socket; created before the screens that follow it.
    if (!TournamentManager::Instance) engine::GameObject::Create("TournamentManager")->AddComponent<TournamentManager>();

    BuildStage();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0.0f, 1.05f, -3.3f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.055f, 0.095f, 0.165f, 1.0f};
    camera->fieldOfView = 55.0f;
    // The menus' side columns shrink with the screen's width; the previews keep their place beside them.
    camera->narrowestAspect = 16.0f / 9.0f;
    auto* previewCamera = cameraObject->AddComponent<CameraRotationForCharacterSelectionScreen>();

    auto* managers = engine::GameObject::Create("HomeScene");
    // Lives only for this call. What has to outlast it is copied into components as plain
    // pointers.
    HomeLayout layout;
    // The UI controller comes first so that its header is in place when the scene's entry point starts.
    layout.ui = managers->AddComponent<HomeSceneUIManager>();
    layout.navigation = managers->AddComponent<ScreenNavigationManager>();
    layout.home = managers->AddComponent<HomeSceneManager>();
    auto* shop = managers->AddComponent<ShopManager>();
    auto* facebook = managers->AddComponent<FacebookManager>();
    managers->AddComponent<TournamentUIManager>();
    layout.home->FacebookManager_Instance = facebook;
    AppleSignInManager* apple = AppleSignInManager::Instance;
    if (!apple) apple = engine::GameObject::Create("AppleSignInManager")->AddComponent<AppleSignInManager>();
    StoreNoticeAlert::CreateDefault();

    // The online session's components: the service's connection and the quick-match rooms.
    auto* online = engine::GameObject::Create("PhotonManager");
    // One log component serves both online components below, so showLogMessages set here applies
    // to the two together.
    auto* onlineLog = online->AddComponent<DebugLogMessages>();
    onlineLog->showLogMessages = true;
    online->AddComponent<PhotonManager>()->debugLogMessages = onlineLog;
    online->AddComponent<PhotonCallBackManager>()->debugLogMessages = onlineLog;
    // Captures nothing and looks the home manager up at the time of the call. The sign-in object
    // can come from an earlier build, so a captured pointer could belong to a scene that is gone.
    auto showHomeScreen = [] {
        if (HomeSceneManager::Instance && HomeSceneManager::Instance->HomeSceneUIManager_Instance)
            HomeSceneManager::Instance->HomeSceneUIManager_Instance->ShowHomeScreen();
    };
    facebook->showHomeScreen = showHomeScreen;
    layout.ui->screenNavigationManager = layout.navigation;
    layout.home->HomeSceneUIManager_Instance = layout.ui;
    layout.home->ShopManager_Instance = shop;
    layout.home->outFitSelectionCamera_Instance = previewCamera;

    auto* stage = engine::GameObject::Create("Previews");
    stage->transform().SetPosition({-0.55f, 0.0f, 0.0f});
    stage->transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
    // The id advances even when a preview cannot be built, so it follows the position in the code
    // list: if male_2 failed, male_3 would still get 2. Its index in the two lists would then be
    // 1.
    int id = 0;
    for (const char* code : {"male_1", "male_2", "male_3", "female_1", "female_2", "female_3"}) {
        CharacterSelectionData* preview = CharacterPreview::Build(stage->transform(), code, id++);
        if (!preview) continue;
        // Every preview starts hidden, since they all share one parent and would otherwise stand
        // there together.
        preview->gameObject().SetActive(false);
        shop->characterSelectionDataList.push_back(preview);
        layout.home->characterSelectionDataList.push_back(preview);
    }

    auto* canvas = engine::GameObject::Create("HomeCanvas")->AddComponent<engine::ui::Canvas>();
    layout.canvas = &canvas->transform();
    BuildMenuScreens(layout);
    BuildShopScreens(layout);
    BuildTournamentScreens(layout);
    BuildHeader(layout);
    // Looked up after the builders, because a screen is in the navigation's list only once its
    // builder has added it.
    layout.navigation->CurrentScreen = layout.navigation->GetScreen(ScreensEnum::SplashScreen);

    auto* overlay = engine::GameObject::Create("PopUpCanvas")->AddComponent<engine::ui::Canvas>();
    // The pop-ups get their own canvas with a raised order, so they lie over the menus whichever
    // screen is open.
    overlay->sortingOrder = 10;
    layout.ui->ConfirmationPopup = ConfirmationPopUp::Create(overlay->transform());
    layout.ui->AlertPopUp = AlertPopUp::Create(overlay->transform());
    layout.ui->loadingPanelUI = LoadingPanelUI::Create(overlay->transform());
    // Set on every build, even when the API manager was already there, so that it points at the
    // panel just made.
    api->loadingPanel = &layout.ui->loadingPanelUI->gameObject();
    apple->showHomeScreen = showHomeScreen;
    // Index 0 is this scene's own kIndex, so reloading runs Build again.
    apple->reloadFirstScene = [] { engine::Engine::Current().scenes().LoadScene(0); };
    running.EndConstruction();
}

void HomeScene::OpenScreen(ScreensEnum screen) {
    HomeSceneManager* home = HomeSceneManager::Instance;
    if (!home || !home->HomeSceneUIManager_Instance) return;
    if (screen == ScreensEnum::SplashScreen) return;
    if (screen == ScreensEnum::LoginScreen) {
        home->HomeSceneUIManager_Instance->ShowLoginScreen();
        return;
    }
    // Only a player with no login type is signed in as guest; an existing login is kept. This
    // comes before the preview record is loaded, because that step reads the player's id.
    if (PlayerProfile::Instance()->GetLoginType() == LoginType::None) home->LoginWithGuest();
    // Has to precede NextScreen, so that the record is in the tournament manager by the time the
    // match-up screen opens.
    if (screen == ScreensEnum::TournamentMatchUpScreen) LoadPreviewTournament();
    home->HomeSceneUIManager_Instance->ScreenNavigationManager()->NextScreen(screen);
}
